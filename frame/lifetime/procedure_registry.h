// The library's exported entry points by the names the host calls them
// ("Export:RECE", "TOLV:KILL", ...). Each procedure file offers a
// registration function that adds its entry here; the library's registration
// list calls them all from load(), so nothing depends on the order of static
// initialisation.
//
// Thread safety: the registry is filled while the library loads, before any
// procedure runs, and only read afterwards; reads from any number of threads
// are safe once loading is over. Adding and clearing are not synchronised.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolv {

// A window procedure without parameters (the 50 window procedures, TOLV:KILL).
using ProcedureEntry = void (*)();
// A window procedure that takes one LONG (Fac_Elect:GenerarArchivo).
using LongProcedureEntry = void (*)(int32_t);
// A function of two texts that answers a text and shows no window
// (Campo:Tipo: table name, column name -> one letter).
using TextFunctionEntry = std::string (*)(std::string_view, std::string_view);

enum class EntryKind {
  Procedure,      // called without arguments
  LongProcedure,  // called with one LONG
  TextFunction,   // called with two texts, answers a text
  Initialiser,    // TOLV:INIT: the host reaches it through its own C entry
};

struct ExportedEntry {
  std::string name;
  EntryKind kind = EntryKind::Procedure;
  ProcedureEntry procedure = nullptr;
  LongProcedureEntry longProcedure = nullptr;
  TextFunctionEntry textFunction = nullptr;
};

class ProcedureRegistry {
 public:
  // Each name may be registered once; a second registration of the same name
  // (or an empty name, or a null entry) is a programming error and throws
  // std::logic_error naming it, so a clash shows at the first load.
  void add(std::string_view name, ProcedureEntry entry);
  void addLong(std::string_view name, LongProcedureEntry entry);
  void addTextFunction(std::string_view name, TextFunctionEntry entry);
  // An entry listed among the exported names that no call of tolv_call reaches.
  void addInitialiser(std::string_view name);

  // The entry registered under this name without regard to case, as the
  // system's callers write the names ("SUJETOS_VINCULADOS"), or null.
  const ExportedEntry* find(std::string_view name) const;
  // Every registered name, in registration order.
  std::vector<std::string> names() const;
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

 private:
  ExportedEntry& addEntry(std::string_view name, EntryKind kind);

  std::vector<ExportedEntry> entries_;
};

// The library's one registry.
ProcedureRegistry& procedureRegistry();

}  // namespace tolv
