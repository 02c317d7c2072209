// The library's load, TOLV:INIT, TOLV:KILL and unload.
#include "frame/lifetime/library_lifetime.h"

#include <memory>

#include "frame/procedures/frame_procedures.h"
#include "frame/lifetime/thread_hooks.h"
#include "frame/lifetime/translations.h"
#include "frame/skeleton/window_customisation.h"
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv {
namespace {

// Library-wide state. It changes only in load, TOLV:INIT and unload, which
// the host performs before and after it calls procedures, so it is read
// without locks.
struct LibraryState {
  bool loaded = false;
  bool initDone = false;  // TOLV:INIT's once-only flag
  bool killDone = false;  // TOLV:KILL's once-only flag
  ErrorClass* errorHandler = nullptr;
  INIClass* settings = nullptr;
  std::unique_ptr<Window> initWindow;
  std::unique_ptr<TranslatorClass> translator;
  std::unique_ptr<FuzzyClass> fuzzy;
  std::unique_ptr<ErrorClass> ownErrorHandler;
  std::unique_ptr<INIClass> ownSettings;
};

LibraryState& state() {
  static LibraryState instance;
  return instance;
}

constexpr const char* kInitWindow = "$RUVOWINIT";

void registerLifetimeEntries(ProcedureRegistry& registry) {
  registry.addInitialiser("TOLV:INIT");
  registry.add("TOLV:KILL", TOLV_KILL);
}

}  // namespace

void load(RegistrationFunction registerMore) {
  LibraryState& s = state();
  if (s.loaded) unload();
  ProcedureRegistry& registry = procedureRegistry();
  registry.clear();
  registerLifetimeEntries(registry);
  registerFrameProcedures(registry);
  if (registerMore != nullptr) registerMore(registry);
  s.initDone = false;
  s.killDone = false;
  clearTranslationsLoaded();  // a library loaded again reads its translations again

  s.initWindow = std::make_unique<Window>(kInitWindow);
  s.initWindow->open();
  s.translator = std::make_unique<TranslatorClass>();
  s.fuzzy = std::make_unique<FuzzyClass>();
  s.ownErrorHandler = std::make_unique<ErrorClass>();
  s.ownSettings = std::make_unique<INIClass>();
  s.ownErrorHandler->Init(&enterLibraryThread().errorStatus());
  s.ownSettings->Init(kLibrarySettingsFile);
  s.settings = s.ownSettings.get();
  if (s.errorHandler == nullptr) s.errorHandler = s.ownErrorHandler.get();
  s.translator->Init();
  s.fuzzy->Init();
  s.fuzzy->SetOption(1, 1);
  s.fuzzy->SetOption(2, 0);
  s.initWindow->destroy();
  s.loaded = true;
}

void unload() {
  LibraryState& s = state();
  if (!s.loaded) return;
  // No designer thread may outlive the objects it reports through, and no
  // table manager of this thread may keep pointing at an error handler that
  // is about to be destroyed (or that the host is about to take back).
  JoinWindowDesigners();
  bindTableManagers(nullptr);
  s.fuzzy->Kill();
  s.translator->Kill();
  s.ownSettings->Kill();
  s.settings = nullptr;
  s.errorHandler = nullptr;
  s.ownSettings.reset();
  s.ownErrorHandler.reset();
  s.translator.reset();
  s.fuzzy.reset();
  s.initWindow.reset();
  procedureRegistry().clear();
  s.loaded = false;
}

bool libraryLoaded() { return state().loaded; }

void TOLV_INIT(ErrorClass* errorHandler, INIClass* settings) {
  LibraryState& s = state();
  // After TOLV:KILL the library stays shut down: starting the siblings then
  // would leave them up with no shutdown to follow, since TOLV:KILL runs once.
  if (s.initDone || s.killDone) return;
  s.initDone = true;
  if (errorHandler != nullptr) s.errorHandler = errorHandler;
  if (settings != nullptr) s.settings = settings;
  // Only this thread's table managers: those of other threads keep the
  // binding the data library gives them.
  bindTableManagers(s.errorHandler->DataErrorSink());
  // The siblings get the host's arguments as received: a null stays null
  // even though the library itself uses its own object in its place.
  KUMRO_INIT(errorHandler, settings);
  WASMEN_INIT(errorHandler, settings);
  FENDAL_INIT(errorHandler, settings);
  GUDRIK_INIT(errorHandler, settings);
  HOSKIN_INIT(errorHandler, settings);
  TRAMEL_INIT(errorHandler, settings);
  PELGAR_INIT(errorHandler, settings);
}

void TOLV_KILL() {
  LibraryState& s = state();
  if (s.killDone) return;
  s.killDone = true;
  KUMRO_KILL();
  WASMEN_KILL();
  FENDAL_KILL();
  GUDRIK_KILL();
  HOSKIN_KILL();
  TRAMEL_KILL();
  PELGAR_KILL();
}

ErrorClass* errorHandlerInUse() { return state().errorHandler; }
INIClass* settingsInUse() { return state().settings; }
ErrorClass* libraryErrorHandler() { return state().ownErrorHandler.get(); }
INIClass* librarySettings() { return state().ownSettings.get(); }
TranslatorClass* libraryTranslator() { return state().translator.get(); }
FuzzyClass* libraryFuzzyMatcher() { return state().fuzzy.get(); }

}  // namespace tolv
