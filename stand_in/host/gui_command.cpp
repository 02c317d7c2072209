// `tolv gui [NAME] --db FILE [--global NAME=VALUE ...]`: the desktop
// front-end. Loads and starts the library as `tolv run` does, then either
// opens the named procedure's window for a person or, without a name, a
// launcher that lists the procedures by subsystem. Built with Qt 6 Widgets
// when the build found it; otherwise the command says so.
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "stand_in/host/library_commands.h"

#ifdef TOLV_HAS_GUI
#include <QApplication>

#include "platform/runtime/files.h"
#include "platform/runtime/window.h"
#include "stand_in/gui/gui_user.h"
#include "stand_in/gui/launcher.h"
#include "stand_in/host/host_session.h"
#include "stand_in/host/host_settings.h"
#include "stand_in/host/library_loader.h"
#endif

namespace tolv::host {

#ifndef TOLV_HAS_GUI

int guiCommand(const std::vector<std::string>&) {
  std::cerr << "tolv gui: this build has no desktop front-end (Qt 6 Widgets was not found when it was built;"
               " scripts/install-deps installs it)\n";
  return 1;
}

#else

namespace {

constexpr const char* kCommand = "tolv gui: ";

struct GuiOptions {
  std::string procedure;
  std::string database = "tolv.db";
  std::vector<std::pair<std::string, std::string>> globals;
};

bool parse(const std::vector<std::string>& args, GuiOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--db" || arg == "--global") {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (arg == "--db") {
        options.database = value;
      } else {
        const size_t eq = value.find('=');
        if (eq == std::string::npos || eq == 0) {
          error = "--global " + value + ": expected NAME=VALUE";
          return false;
        }
        options.globals.emplace_back(value.substr(0, eq), value.substr(eq + 1));
      }
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option \"" + arg + "\" (tolv gui [NAME] --db FILE [--global NAME=VALUE])";
      return false;
    } else if (options.procedure.empty()) {
      options.procedure = arg;
    } else {
      error = "one procedure at a time (\"" + options.procedure + "\" and \"" + arg + "\")";
      return false;
    }
  }
  return true;
}

}  // namespace

int guiCommand(const std::vector<std::string>& args) {
  GuiOptions options;
  std::string error;
  if (!parse(args, options, error)) {
    std::cerr << kCommand << error << "\n";
    return 2;
  }
  std::unique_ptr<LoadedLibrary> library = LoadedLibrary::open(error);
  if (!library) {
    std::cerr << kCommand << error << "\n";
    return 1;
  }
  std::string procedure;
  if (!options.procedure.empty()) {
    procedure = library->exportedName(options.procedure);
    if (procedure.empty()) {
      std::cerr << kCommand << "\"" << options.procedure
                << "\" is not an exported procedure of the library (tolv procedures lists them)\n";
      return 1;
    }
  }
  // The screen is opened once the command knows what to show on it.
  static int argc = 1;
  static char name[] = "tolv";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  const bool created = !fileExists(options.database);
  library->init(nullptr, nullptr);
  std::vector<std::string> added;
  if (!openHostDatabase(options.database, error) || !setHostGlobals(options.globals, error) ||
      !setHostSettings(options.database, {}, error) || (created && !ensureSystemParameters(added, error))) {
    std::cerr << kCommand << error << "\n";
    library->kill();
    return error.rfind("--global", 0) == 0 ? 2 : 1;
  }

  // A person at a screen: no bound on the events of a run.
  setEventLimit(0);
  gui::GuiUser user;
  user.setCarryOutRequests(true);
  int status = 0;
  auto run = [&](const std::string& entry) {
    UserScope scope(user);
    status = library->call(entry);
    if (status != 0) std::cerr << kCommand << entry << ": " << library->lastError() << "\n";
  };
  if (!procedure.empty()) {
    run(procedure);
  } else {
    std::vector<std::pair<std::string, std::string>> listed;
    for (const std::string& entry : library->procedures())
      if (entry != "TOLV:INIT" && entry != "TOLV:KILL") listed.emplace_back(library->subsystem(entry), entry);
    gui::Launcher launcher(listed, run);
    launcher.show();
    app.exec();
  }
  library->kill();
  return status == 0 ? 0 : 1;
}

#endif

}  // namespace tolv::host
