// The host stand-in `tolv`: one subcommand per word. Each subcommand lives in
// its own unit and takes the arguments after its word; adding one is adding
// its line to the table below.
#include <iostream>
#include <string>
#include <vector>

#include "stand_in/host/database_commands.h"
#include "stand_in/host/demo_command.h"
#include "stand_in/host/library_commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;
};

const Command kCommands[] = {
    {"procedures", tolv::host::proceduresCommand, "tolv procedures"},
    {"run", tolv::host::runCommand, "tolv run NAME [options]"},
    {"gui", tolv::host::guiCommand, "tolv gui [NAME] --db FILE"},
    {"init", tolv::host::initCommand, "tolv init --db FILE"},
    {"sql", tolv::host::sqlCommand, "tolv sql --db FILE [STATEMENT | -]"},
    {"demo", tolv::host::demoCommand, "tolv demo [--db FILE]"},
};

int usage(std::ostream& out) {
  out << "usage:\n";
  for (const Command& command : kCommands) out << "  " << command.usage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(std::cerr);
  const std::string word = argv[1];
  if (word == "--help" || word == "help") {
    usage(std::cout);
    return 0;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (word == command.name) return command.run(args);
  }
  std::cerr << "tolv: unknown command \"" << word << "\"\n";
  return usage(std::cerr);
}
