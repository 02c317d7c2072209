// The host's subcommands that work on the database alone, without loading
// libtolv.so: `tolv init --db FILE` and `tolv sql --db FILE [STATEMENT | -]`.
// Each takes the arguments after its own word, writes what it shows to
// stdout and its complaints to stderr, and returns the process's exit status
// (0 done, 1 a failure, 2 a bad argument).
#pragma once

#include <string>
#include <vector>

namespace tolv::host {

// Creates the database with every table of the dictionary, or adds the
// missing tables, columns and keys to an existing one.
int initCommand(const std::vector<std::string>& args);
// Runs statements through the data library (translation, collations,
// functions): the one given, or those read from stdin for "-", separated by
// ";". Prints each row with its columns separated by tabs.
int sqlCommand(const std::vector<std::string>& args);

}  // namespace tolv::host
