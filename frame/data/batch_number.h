// The number of a new voucher batch (Cbtes_Lotes.Lote, 20 characters) that
// no batch holds yet. The number the user typed is kept when it is free;
// when a batch has it, the time of day is added as "-hh:mm:ss", the typed
// part cut so that the suffix always fits; when that is taken too (two runs
// in one second, or a typed part that was already cut), a counter follows
// ("-hh:mm:ss-2", "-hh:mm:ss-3", ...), the typed part cut again as needed.
// Every posting that gives a batch a suffix takes its number from here.
//
// The lookups run on the calling thread's connection, inside its
// transaction when there is one (so the number is still free when the batch
// is inserted there); no record buffer and no SQL object are touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace tolv {

inline constexpr size_t kBatchNumberLength = 20;

// The free number for `typed` (trailing blanks dropped) at `now` (a time
// number); nullopt when the database cannot be asked, or no counter up to
// 9999 gives a free number.
std::optional<std::string> freeBatchNumber(std::string_view typed, TimeNumber now);

}  // namespace tolv
