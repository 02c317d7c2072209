// The entry points of libtolv.so as the host sees them (platform/host.h), and
// the library's registration list: the frame's exported entries and those of
// every subsystem built into this object.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame/lifetime/entry_calls.h"
#include "frame/lifetime/library_lifetime.h"
#include "frame/lifetime/procedure_registry.h"
#include "platform/host.h"

// Each subsystem present in the tree offers one registration function for its
// procedures; a subsystem that does not exist yet is simply not listed. The
// build names the subsystems it links (TOLV_HAS_<SUBSYSTEM>), so this unit is
// compiled again whenever one is added.
#if defined(TOLV_HAS_AFIP_INFO)
#include "afip_info/afip_info_procedures.h"
#endif
#if defined(TOLV_HAS_AFIP_REGIMES)
#include "afip_regimes/afip_regimes_procedures.h"
#endif
#if defined(TOLV_HAS_PROV_GROSS_INCOME_EXPORTS)
#include "prov_gross_income_exports/prov_gross_income_exports_procedures.h"
#endif
#if defined(TOLV_HAS_PROV_RATE_ROLLS)
#include "prov_rate_rolls/prov_rate_rolls_procedures.h"
#endif
#if defined(TOLV_HAS_MEMBER_ACCOUNTS)
#include "member_accounts/member_accounts_procedures.h"
#endif
#if defined(TOLV_HAS_HEALTH)
#include "health/health_procedures.h"
#endif
#if defined(TOLV_HAS_GENERIC_DATA)
#include "generic_data/generic_data_procedures.h"
#endif

namespace tolv {
const char* libraryModuleName() { return "tolv"; }

namespace {

// The subsystem (its folder's name) that registered each entry; the frame's
// own entries, registered before the subsystems, have none here.
std::map<std::string, std::string> subsystemOf;

void registerGroup(ProcedureRegistry& registry, const char* subsystem, void (*add)(ProcedureRegistry&)) {
  const size_t before = registry.size();
  add(registry);
  const std::vector<std::string> names = registry.names();
  for (size_t i = before; i < names.size(); ++i) subsystemOf[names[i]] = subsystem;
}

void registerSubsystems(ProcedureRegistry& registry) {
#ifdef TOLV_HAS_AFIP_INFO
  registerGroup(registry, "afip_info", registerAfipInfoProcedures);
#endif
#ifdef TOLV_HAS_AFIP_REGIMES
  registerGroup(registry, "afip_regimes", registerAfipRegimesProcedures);
#endif
#ifdef TOLV_HAS_PROV_GROSS_INCOME_EXPORTS
  registerGroup(registry, "prov_gross_income_exports", registerProvGrossIncomeExportsProcedures);
#endif
#ifdef TOLV_HAS_PROV_RATE_ROLLS
  registerGroup(registry, "prov_rate_rolls", registerProvRateRollsProcedures);
#endif
#ifdef TOLV_HAS_MEMBER_ACCOUNTS
  registerGroup(registry, "member_accounts", registerMemberAccountsProcedures);
#endif
#ifdef TOLV_HAS_HEALTH
  registerGroup(registry, "health", registerHealthProcedures);
#endif
#ifdef TOLV_HAS_GENERIC_DATA
  registerGroup(registry, "generic_data", registerGenericDataProcedures);
#endif
  (void)registry;
}

// The list that tolv_procedures hands out, rebuilt at each load.
std::vector<std::string> procedureNames;
std::vector<const char*> procedureList{nullptr};

void rebuildList() {
  procedureNames = procedureRegistry().names();
  procedureList.clear();
  for (const std::string& name : procedureNames) procedureList.push_back(name.c_str());
  procedureList.push_back(nullptr);
}

}  // namespace
}  // namespace tolv

extern "C" {

__attribute__((visibility("default"))) void tolv_load(void) {
  tolv::subsystemOf.clear();
  tolv::load(tolv::registerSubsystems);
  tolv::rebuildList();
}

__attribute__((visibility("default"))) void tolv_unload(void) {
  tolv::unload();
  tolv::rebuildList();
}

__attribute__((visibility("default"))) void tolv_init(void* errorHandler, void* settings) {
  tolv::TOLV_INIT(static_cast<tolv::ErrorClass*>(errorHandler), static_cast<tolv::INIClass*>(settings));
}

__attribute__((visibility("default"))) void tolv_kill(void) { tolv::TOLV_KILL(); }

__attribute__((visibility("default"))) int tolv_call(const char* name) {
  return tolv::callProcedure(name != nullptr ? name : "");
}

__attribute__((visibility("default"))) int tolv_call_long(const char* name, int32_t value) {
  return tolv::callLongProcedure(name != nullptr ? name : "", value);
}

__attribute__((visibility("default"))) int tolv_call_text(const char* name, const char* first,
                                                          const char* second, char* result,
                                                          size_t resultSize) {
  std::string answer;
  int status = tolv::callTextFunction(name != nullptr ? name : "", first != nullptr ? first : "",
                                      second != nullptr ? second : "", answer);
  if (result != nullptr && resultSize > 0) {
    size_t length = std::min(answer.size(), resultSize - 1);
    std::memcpy(result, answer.data(), length);
    result[length] = '\0';
  }
  return status;
}

__attribute__((visibility("default"))) const char* const* tolv_procedures(void) {
  return tolv::procedureList.data();
}

__attribute__((visibility("default"))) const char* tolv_procedure_subsystem(const char* name) {
  if (name == nullptr) return "";
  const tolv::ExportedEntry* entry = tolv::procedureRegistry().find(name);
  if (entry == nullptr) return "";
  auto found = tolv::subsystemOf.find(entry->name);
  return found == tolv::subsystemOf.end() ? "frame" : found->second.c_str();
}

__attribute__((visibility("default"))) const char* tolv_last_error(void) {
  return tolv::lastCallError().c_str();
}

}  // extern "C"
