// The moves of a text between a record member and a statement of the SQLite
// connection without a Value on the way (a Value copies the text once more
// each way): the table managers bind and read every text column of every
// row they post or fetch. Internal to the stand-in.
#pragma once

#include <string>
#include <string_view>

#include "platform/database.h"

namespace tolv::db {

// Binds the text to parameter `index` (1-based). False when the statement is
// not one of SQLite's or the engine refused the binding: the caller then
// binds a Value, which records the engine's error.
bool bindText(Statement& statement, int index, std::string_view text);
// The current row's column `index` (0-based) into `into` when it holds a
// text; false (and `into` untouched) for another type or another engine.
bool readText(const Statement& statement, int index, std::string& into);

}  // namespace tolv::db
