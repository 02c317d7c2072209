// Where a file chosen by the user lands in a folder that the database server
// reads: the folder, "\" and the file's name with its extension. The imports
// that copy a file there and name it in a stored procedure's argument share
// it, so a name that could not stand in that argument is refused alike.
// Pure function, safe on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolv {

// nullopt when the chosen file has no name that can stand in the folder and,
// unchanged, in a JSON text: blank, "." or "..", or holding a double quote
// or a control character (also when the folder holds a double quote).
// Trailing blanks of both are not part of them.
std::optional<std::string> serverImportPath(std::string_view folder, std::string_view chosenFile);

// Why serverImportPath refuses a chosen file whose name is not blank, as a
// sentence for the user that names the file; empty when it does not refuse
// it or when no file was chosen (the copy then fails on its own).
std::string serverImportPathProblem(std::string_view folder, std::string_view chosenFile);

}  // namespace tolv
