// The steps a text-file import takes before it reads a line: the user's
// confirmation, the field separator, the file chosen and found. Each step
// tells the user itself, so the procedure only stops when one says no.
// The texts each import asks with are its own and are passed in.
//
// On the calling thread: the boxes use its window, the file its text file
// ACCESS_ARCHIVOASCII and GLO_ARCHIVOASCII.
#pragma once

#include <string_view>

namespace tolv {

// Asks `question` ("Esta seguro que desea importar los Cbtes. desde un
// archivo de Texto?") in the "Confirmación" box with "&Si|&No", No first;
// true when the user answers Si.
bool confirmImport(std::string_view question);

// Asks for the separator of the file's fields: ';' for "Punto y Coma",
// ',' otherwise.
char askFieldSeparator();

// Closes the thread's text file and lets the user pick the file to import
// in the "Elegir Archivo a Importar" dialog with `filter` ("Txt|*.txt|Todos|*.*"),
// starting at GLO_ARCHIVOASCII; GLO_ARCHIVOASCII takes the choice (its first
// 300 characters). False when the dialog is left without one.
bool chooseImportFile(std::string_view filter);

// Whether the file in GLO_ARCHIVOASCII is there: opening a text file that is
// not would make an empty one. When it is not, the "Error" box names it,
// ending with "|" and `outcome` when one is given.
bool importFileFound(std::string_view outcome = {});

// chooseImportFile and importFileFound, one after the other.
inline bool chooseExistingImportFile(std::string_view filter, std::string_view outcome = {}) {
  return chooseImportFile(filter) && importFileFound(outcome);
}

}  // namespace tolv
