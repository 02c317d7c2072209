// Calls of exported entries by name.
#include "frame/lifetime/entry_calls.h"

#include <exception>

#include "frame/lifetime/procedure_registry.h"
#include "frame/lifetime/thread_hooks.h"

namespace tolv {
namespace {

thread_local std::string lastError;

// Returns the entry only when both name and kind match, so a caller may use the member for that
// kind unchecked; `result` is set on every path.
const ExportedEntry* lookUp(std::string_view name, EntryKind kind, CallResult& result) {
  const ExportedEntry* entry = procedureRegistry().find(name);
  if (entry == nullptr) {
    lastError = "no exported entry named \"" + std::string(name) + "\"";
    result = kCallNotExported;
    return nullptr;
  }
  if (entry->kind != kind) {
    lastError = "the exported entry \"" + std::string(name) + "\" takes other arguments";
    result = kCallWrongKind;
    return nullptr;
  }
  // Cleared before the entry runs, so an older failure's text does not outlast a successful
  // lookup.
  lastError.clear();
  result = kCallDone;
  return entry;
}

// The callable's return value is dropped; an answer has to leave through its captures.
template <typename Call>
CallResult guarded(std::string_view name, Call&& call) {
  enterLibraryThread();
  try {
    call();
    return kCallDone;
  } catch (const std::exception& failure) {
    lastError = std::string(name) + ": " + failure.what();
  } catch (...) {
    // A thrown object that is not a std::exception offers no what(), so the text can give only the
    // entry's name.
    lastError = std::string(name) + ": ended by an unknown failure";
  }
  return kCallFailed;
}

}  // namespace

CallResult callProcedure(std::string_view name) {
  CallResult result;
  const ExportedEntry* entry = lookUp(name, EntryKind::Procedure, result);
  if (entry == nullptr) return result;
  return guarded(name, [&] { entry->procedure(); });
}

CallResult callLongProcedure(std::string_view name, int32_t value) {
  CallResult result;
  const ExportedEntry* entry = lookUp(name, EntryKind::LongProcedure, result);
  if (entry == nullptr) return result;
  return guarded(name, [&] { entry->longProcedure(value); });
}

CallResult callTextFunction(std::string_view name, std::string_view first, std::string_view second,
                            std::string& answer) {
  CallResult result;
  const ExportedEntry* entry = lookUp(name, EntryKind::TextFunction, result);
  if (entry == nullptr) return result;
  // `answer` is assigned after the function returns; if the lookup fails or the function throws,
  // it keeps its previous content.
  return guarded(name, [&] { answer = entry->textFunction(first, second); });
}

// The reference is to the calling thread's own string, which its next call overwrites; copy it to
// keep it.
const std::string& lastCallError() { return lastError; }

}  // namespace tolv
