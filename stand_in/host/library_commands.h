// The host's subcommands that load libtolv.so: `tolv procedures` and
// `tolv run NAME [options]`, and `tolv gui`. Each takes the arguments after its own word,
// writes what it shows to stdout and its complaints to stderr, and returns
// the process's exit status (0 done, 1 a failure, 2 a bad argument).
#pragma once

#include <string>
#include <vector>

namespace tolv::host {

int proceduresCommand(const std::vector<std::string>& args);
int runCommand(const std::vector<std::string>& args);
// `tolv gui [NAME] --db FILE`: the desktop front-end (stand_in/gui).
int guiCommand(const std::vector<std::string>& args);

}  // namespace tolv::host
