// The library's life: load, TOLV:INIT, TOLV:KILL and unload, and the global
// objects the library owns from load to unload (its own error handler,
// settings manager over ".\Ventanas.ini", translator and fuzzy matcher), with
// the two references that say which error handler and which settings manager
// are in use (the library's own, or the host's after TOLV:INIT).
//
// Thread safety: load, unload, TOLV:INIT and TOLV:KILL run on the host's
// thread before and after the procedures; between them the global objects
// and references are only read, from any thread (frame/thread_hooks.h has
// what each thread has of its own).
#pragma once

#include "frame/lifetime/procedure_registry.h"

namespace tolv {

class ErrorClass;
class INIClass;
class TranslatorClass;
class FuzzyClass;

// Registers a group of exported entries (the frame's, a subsystem's).
using RegistrationFunction = void (*)(ProcedureRegistry&);

// The load hook, which the host calls right after loading the library: fills
// the registry (TOLV:INIT, TOLV:KILL, the frame's procedures, then
// `registerMore` when given: the subsystems' lists), builds
// the global objects behind the initialisation window and clears the
// once-only flags of TOLV:INIT and TOLV:KILL.
void load(RegistrationFunction registerMore = nullptr);
// The unload hook, before the host unloads the library: kills and destroys
// the global objects, clears the references and empties the registry.
// Does nothing when the library is not loaded.
void unload();
bool libraryLoaded();

// TOLV:INIT: the first call takes the host's error handler and settings
// manager where they are not null, binds this thread's table managers to the
// error handler in use and initialises the sibling libraries with the two
// arguments as received. Later calls do nothing, and so does a call after
// TOLV:KILL.
void TOLV_INIT(ErrorClass* errorHandler, INIClass* settings);
// TOLV:KILL: the first call shuts the sibling libraries down; later calls do
// nothing.
void TOLV_KILL();

// The error handler and settings manager in use (null before load and after
// unload).
ErrorClass* errorHandlerInUse();
INIClass* settingsInUse();
// The library's own objects (null outside load..unload).
ErrorClass* libraryErrorHandler();
INIClass* librarySettings();
TranslatorClass* libraryTranslator();
FuzzyClass* libraryFuzzyMatcher();

// The settings file the library's own settings manager uses.
inline constexpr const char* kLibrarySettingsFile = ".\\Ventanas.ini";

}  // namespace tolv
