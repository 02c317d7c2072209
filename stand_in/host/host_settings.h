// The system settings the host gives the library (what GETXSYS reads): first
// the settings file beside the database, then each --setting in order, and,
// when neither names the installation folder ("Instalar", "Origen"), the
// folder that holds the database.
//
// The settings file is the database's name with ".ini" for its extension
// (tolv.db -> tolv.ini), in UTF-8: "[Section]" lines, "Key=Value" lines
// below them, blank lines and lines starting with ";" or "#" ignored, blanks
// around names and values dropped. A file that is missing is no error.
//
// Runs on the host's main thread before the procedure; the settings are kept
// by the data library for every thread.
#pragma once

#include <string>
#include <vector>

#include "stand_in/host/run_options.h"

namespace tolv::host {

// Where the settings file of a database is.
std::string settingsFileOf(const std::string& database);

// Reads the settings file's text into settings; false with a message naming
// the file and line of a line that is none of the above.
bool parseSettings(const std::string& text, const std::string& file, std::vector<SystemSetting>& settings,
                   std::string& error);

// Sets the settings of the database's file, then `overrides`, then the
// installation folder where still unset. false with a message when the file
// cannot be read or holds a bad line.
bool setHostSettings(const std::string& database, const std::vector<SystemSetting>& overrides, std::string& error);

}  // namespace tolv::host
