// What the AFIP withholding files share: the pieces of their statements
// (the date range by withholding date or VAT period, the chosen withholding
// types from tag set 140, the host's business unit), the fixed-width value
// forms that must never be cut or shifted (zero-filled whole numbers and
// amounts with a decimal comma), and the progress window of a withholding
// export: the date kind, the range with its date-range button, the check
// box that enables the type filter button and the type list it chooses.
//
// The forms and statement pieces are pure and thread-safe; a value that does
// not fit its form throws ValueRefused with the reason, so that a file never
// gets a field filled with "#" or a number cut short. The window object is
// one per call, on the calling thread, and reads that thread's SQL object
// and tag sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "frame/writer/export_forms.h"
#include "frame/skeleton/period_type_filter.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv::regimes {

// ---------------------------------------------------------------- statement pieces

// The range and the order of a withholding statement. With the date kind
// "R" the withholding's own date (R.Fecha) lies in [from, to] and rows come
// by that date; with any other kind the voucher's VAT period
// (C.Periodo_Iva) lies in it and rows come by voucher date; then by voucher
// number. The end is included: the statement compares with the day after.
std::string rangeAndOrder(std::string_view fechaTipo, DayNumber from, DayNumber to);

// ---------------------------------------------------------------- the window

// A progress window that exports withholding lines of one statement: the
// date kind, the period with its date-range button, the check box that
// enables the type-filter button and the list of withholding types it
// chooses (frame/period_type_filter.h).
class WithholdingExport : public PeriodTypeFilterExport {
 public:
  WithholdingExport(std::string_view procedureName, std::string_view windowDefinition);

  // Blank, or the IN list of the chosen withholding-type ids.
  std::string& TypeCondition = ChosenTypes;

};

}  // namespace tolv::regimes
