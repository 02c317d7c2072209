// The steps before a text-file import reads its file.
#include "frame/skeleton/import_file.h"

#include <optional>
#include <string>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/runtime/files.h"
#include "platform/runtime/window.h"

namespace tolv {

bool confirmImport(std::string_view question) {
  // Button 2 (No) is the default, so only an explicit Si, button 1, confirms.
  return message(question, "Confirmación", MessageIcon::Question, "&Si|&No", 2) == 1;
}

char askFieldSeparator() {
  // Button 2, the semicolon, is the default; an answer other than 2 gives the comma.
  return message("Seleccione el separador de Campos:", "Confirmación", MessageIcon::Question,
                 "&,(Coma)|&;(Punto y Coma)", 2) == 2
             ? ';'
             : ',';
}

bool chooseImportFile(std::string_view filter) {
  ACCESS_ARCHIVOASCII.Close();
  std::optional<std::string> chosen =
      fileDialog(FileDialog{"Elegir Archivo a Importar", std::string(filter), GLO_ARCHIVOASCII});
  // A cancelled dialog leaves the earlier name in GLO_ARCHIVOASCII, though the text file is
  // already closed.
  if (!chosen) return false;
  GLO_ARCHIVOASCII = sub(*chosen, 1, 300);
  return true;
}

bool importFileFound(std::string_view outcome) {
  if (fileExists(GLO_ARCHIVOASCII)) return true;
  // Each | starts a new line, so a given outcome gets one of its own.
  std::string text = "No se encontró el archivo a importar.|Archivo: " + GLO_ARCHIVOASCII;
  if (!outcome.empty()) text += "|" + std::string(outcome);
  message(text, "Error", MessageIcon::Exclamation);
  return false;
}

}  // namespace tolv
