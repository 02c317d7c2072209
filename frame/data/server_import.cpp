// The copy into the server's import folder and the run of the database's
// import, shared by the server-side imports.
#include "frame/data/server_import.h"

#include "frame/data/server_import_path.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

std::optional<std::string> copyForServerImport(std::string_view importFolder, std::string_view chosenFile,
                                               MessageIcon copiedIcon) {
  const std::string folder(importFolder);
  if (!directoryExists(folder) && CREATEDIRECTORY(folder) != 0) {
    message("Imposible crear la carpeta Importar en el servidor");
    return std::nullopt;
  }
  const std::optional<std::string> copy = serverImportPath(folder, chosenFile);
  if (const std::string problem = serverImportPathProblem(folder, chosenFile); !problem.empty()) {
    message(problem, "Error", MessageIcon::Exclamation);
    return std::nullopt;
  }
  if (!copy || copyFile(clip(chosenFile), *copy) != 0) {
    message("Imposible copiar el archivo a la carpeta Importar en el servidor");
    return std::nullopt;
  }
  message("Se copio el archivo a " + *copy + "|Presion Ok para continuar", "Proceso", copiedIcon);
  return copy;
}

bool runServerImport(std::string statement, const ServerImportAnswer& answer) {
  GLO_QUERY = std::move(statement);
  if (XRESP_ROWSET(GLO_QUERY) != 0) {
    // The import did not answer, so nothing was loaded; the user is told why
    // instead of being left before "Procesando Archivo ...".
    const DataError& e = lastDataError();
    message("No se pudo ejecutar la importación del padrón.|" + (e.engineMessage.empty() ? e.text : e.engineMessage),
            "Error", MessageIcon::Exclamation);
    return false;
  }
  const std::string code = clip(XR.C1);
  const std::string text = clip(XR.*answer.text);
  // An answer without a code is no import.
  if (!code.empty() && isNumeric(code) && longFromText(code) == 0) {
    message("Fin de Importación|" + text, "Proceso", answer.doneIcon);
  } else {
    message("Fin de Importación|Error " + code + "|" + text, "Proceso", MessageIcon::Information);
  }
  return true;
}

}  // namespace tolv
