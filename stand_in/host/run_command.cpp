// `tolv run NAME [options]`: loads the library, starts it as the host does
// (TOLV:INIT with null arguments), opens the database, sets the host's
// globals, runs the procedure with a scripted user built from the options,
// prints what the user was shown, and shuts the library down (TOLV:KILL).
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>

#include "platform/runtime/files.h"
#include "platform/runtime/window.h"
#include "stand_in/host/host_session.h"
#include "stand_in/host/host_settings.h"
#include "stand_in/host/host_user.h"
#include "stand_in/host/library_commands.h"
#include "stand_in/host/library_loader.h"
#include "stand_in/host/run_options.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::host {
namespace {

constexpr const char* kCommand = "tolv run: ";

// A LONG as the command line gives it.
bool parseLong(const std::string& text, int32_t& value) {
  if (text.empty() || text.size() > 11) return false;
  size_t digits = text[0] == '-' ? 1 : 0;
  if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
  const long long parsed = std::stoll(text);
  if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

// Fills the scripted user from the actions; a message in `error` for a key
// the runtime does not know or a script that does not read.
bool buildUser(const RunOptions& options, HostUser& user, std::string& error) {
  for (const UserAction& action : options.actions) {
    try {
      switch (action.kind) {
        case UserAction::Kind::Set: user.set(action.name, action.value); break;
        case UserAction::Kind::Press: user.press(action.name); break;
        case UserAction::Kind::Key: user.key(action.name); break;
        case UserAction::Kind::Answer: user.answer(std::stoi(action.value)); break;
        case UserAction::Kind::File: user.file(action.value); break;
        case UserAction::Kind::Pick: user.pickRow(action.value); break;
        case UserAction::Kind::Script: {
          std::optional<std::string> text = readFileBytes(action.value);
          if (!text) {
            error = "--script: cannot read the file \"" + action.value + "\"";
            return false;
          }
          user.addScript(*text, action.value);
          break;
        }
      }
    } catch (const ScriptError& failure) {
      error = action.kind == UserAction::Kind::Script ? failure.what()
                                                      : action.origin + ": " + failure.what();
      return false;
    }
  }
  return true;
}

// The library stays loaded and initialised while an object of this lives,
// so every way out of the command shuts it down as the host would.
class Session {
 public:
  explicit Session(LoadedLibrary& library) : library_(library) { library_.init(nullptr, nullptr); }
  ~Session() { library_.kill(); }

 private:
  LoadedLibrary& library_;
};

}  // namespace

int runCommand(const std::vector<std::string>& args) {
  std::string error;
  std::optional<RunOptions> options = parseRunOptions(args, error);
  if (!options) {
    std::cerr << kCommand << error << "\n";
    return 2;
  }
  HostUser user;
  if (!buildUser(*options, user, error)) {
    std::cerr << kCommand << error << "\n";
    return 2;
  }

  std::unique_ptr<LoadedLibrary> library = LoadedLibrary::open(error);
  if (!library) {
    std::cerr << kCommand << error << "\n";
    return 1;
  }
  // The system's callers write the names in capitals as often as not.
  const std::string name = library->exportedName(options->procedure);
  if (name.empty()) {
    std::cerr << kCommand << "\"" << options->procedure
              << "\" is not an exported procedure of the library (tolv procedures lists them)\n";
    return 1;
  }
  const std::vector<std::string>& arguments = options->arguments;
  if (arguments.size() > 2) {
    std::cerr << kCommand << "no exported entry takes " << arguments.size() << " arguments\n";
    return 2;
  }
  int32_t number = 0;
  if (arguments.size() == 1 && !parseLong(arguments[0], number)) {
    std::cerr << kCommand << "--arg " << arguments[0] << ": an entry of one argument takes a whole number\n";
    return 2;
  }

  const bool created = !fileExists(options->database);
  Session session(*library);
  std::vector<std::string> added;
  if (!openHostDatabase(options->database, error) || !setHostGlobals(options->globals, error) ||
      !setHostSettings(options->database, options->settings, error) ||
      (created && !ensureSystemParameters(added, error))) {
    std::cerr << kCommand << error << "\n";
    return error.rfind("--global", 0) == 0 ? 2 : 1;
  }

  setPrintFile(options->printFile);
  int status;
  std::string returned;
  {
    UserScope scope(user);
    if (arguments.empty()) {
      status = library->call(name);
    } else if (arguments.size() == 1) {
      status = library->callLong(name, number);
    } else {
      status = library->callText(name, arguments[0], arguments[1], returned);
    }
  }
  std::cout << user.printTranscript();
  if (status == 0 && arguments.size() == 2) std::cout << "returned: " << returned << "\n";
  std::cout.flush();
  // A script that says more than the procedure asked for is worth knowing of.
  if (size_t unused = user.remaining().size(); unused > 0) {
    std::cerr << kCommand << unused << " scripted action" << (unused == 1 ? " was" : "s were")
              << " not used\n";
  }
  switch (status) {
    case 0:
      return 0;
    case 2:
      if (arguments.empty()) {
        std::cerr << kCommand << "\"" << name << "\" takes arguments; give them with --arg VALUE\n";
      } else {
        std::cerr << kCommand << "\"" << name << "\" does not take " << arguments.size()
                  << (arguments.size() == 1 ? " argument" : " arguments") << "\n";
      }
      return 2;
    default:
      std::cerr << kCommand << library->lastError() << "\n";
      return 1;
  }
}

}  // namespace tolv::host
