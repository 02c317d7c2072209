// The registry of exported entry points.
#include "frame/lifetime/procedure_registry.h"

#include <cctype>
#include <stdexcept>

namespace tolv {

namespace {

// Keeps the exported entries in one vector and finds them by a linear scan that compares names
// with sameName. The typed adders refuse a null pointer, then go through addEntry, which checks
// the name, appends an entry and returns it for the matching pointer to be filled in. Lookups
// point into that vector, so a later add or clear can leave them dangling.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

ExportedEntry& ProcedureRegistry::addEntry(std::string_view name, EntryKind kind) {
  if (name.empty()) throw std::logic_error("an exported entry needs a name");
  // The lookup ignores case, so "tolv:kill" after "TOLV:KILL" throws as well.
  if (find(name) != nullptr) {
    throw std::logic_error("exported entry registered twice: " + std::string(name));
  }
  ExportedEntry& entry = entries_.emplace_back();
  entry.name = std::string(name);
  entry.kind = kind;
  return entry;
}

void ProcedureRegistry::add(std::string_view name, ProcedureEntry procedure) {
  // Tested before addEntry, so a throw leaves no entry whose kind promises a pointer it lacks.
  if (procedure == nullptr) throw std::logic_error("null entry for " + std::string(name));
  addEntry(name, EntryKind::Procedure).procedure = procedure;
}

void ProcedureRegistry::addLong(std::string_view name, LongProcedureEntry procedure) {
  if (procedure == nullptr) throw std::logic_error("null entry for " + std::string(name));
  addEntry(name, EntryKind::LongProcedure).longProcedure = procedure;
}

void ProcedureRegistry::addTextFunction(std::string_view name, TextFunctionEntry function) {
  if (function == nullptr) throw std::logic_error("null entry for " + std::string(name));
  addEntry(name, EntryKind::TextFunction).textFunction = function;
}

// All three pointers stay null, so callers must check kind before calling through one.
void ProcedureRegistry::addInitialiser(std::string_view name) { addEntry(name, EntryKind::Initialiser); }

const ExportedEntry* ProcedureRegistry::find(std::string_view name) const {
  // The system's callers write the names as they please ("IMPORTARCBTESAFIP").
  for (const ExportedEntry& entry : entries_) {
    if (sameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

std::vector<std::string> ProcedureRegistry::names() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const ExportedEntry& entry : entries_) result.push_back(entry.name);
  return result;
}

// Constructed on the first call, so it exists whenever load first asks for it.
ProcedureRegistry& procedureRegistry() {
  static ProcedureRegistry registry;
  return registry;
}

}  // namespace tolv
