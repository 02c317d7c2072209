// The copy into the server's import folder and the run of the database's
// import, shared by the server-side imports.
#include "frame/data/server_import.h"

#include <cerrno>
#include <utility>

#include "frame/data/server_import_path.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

namespace {

constexpr std::string_view kNoFolder = "Imposible crear la carpeta Importar en el servidor";
// Sub-folders left by a run that never ended are passed over; past this
// many the folder is taken to be unusable.
constexpr int kMostRunFolders = 10000;

// The first "Importacion_N" sub-folder nobody holds, made by this run; the
// folder is made exclusively, so two runs never take the same one.
std::optional<std::string> takeRunFolder(const std::string& importFolder) {
  for (int n = 1; n <= kMostRunFolders; ++n) {
    std::string runFolder = importFolder + "\\Importacion_" + std::to_string(n);
    const int rc = createNewDirectory(runFolder);
    if (rc == 0) return runFolder;
    if (rc != EEXIST) break;
  }
  return std::nullopt;
}

}  // namespace

ServerImportCopy::ServerImportCopy(std::string runFolder, std::string path)
    : runFolder_(std::move(runFolder)), path_(std::move(path)) {}

ServerImportCopy::ServerImportCopy(ServerImportCopy&& other) noexcept
    : runFolder_(std::move(other.runFolder_)), path_(std::move(other.path_)) {
  other.runFolder_.clear();
  other.path_.clear();
}

ServerImportCopy::~ServerImportCopy() {
  if (!path_.empty()) removeFile(path_);
  if (!runFolder_.empty()) removeDirectory(runFolder_);
}

std::optional<ServerImportCopy> copyForServerImport(std::string_view importFolder, std::string_view chosenFile,
                                                    MessageIcon copiedIcon) {
  const std::string folder(importFolder);
  if (!directoryExists(folder) && CREATEDIRECTORY(folder) != 0) {
    message(std::string(kNoFolder));
    return std::nullopt;
  }
  if (const std::string problem = serverImportPathProblem(folder, chosenFile); !problem.empty()) {
    message(problem, "Error", MessageIcon::Exclamation);
    return std::nullopt;
  }
  if (!serverImportPath(folder, chosenFile)) {
    message("Imposible copiar el archivo a la carpeta Importar en el servidor");
    return std::nullopt;
  }
  std::optional<std::string> runFolder = takeRunFolder(folder);
  if (!runFolder) {
    message(std::string(kNoFolder));
    return std::nullopt;
  }
  // The run folder holds no double quote (the import folder has none), so
  // the name that stood in the import folder stands in it too.
  ServerImportCopy copy(*runFolder, *serverImportPath(*runFolder, chosenFile));
  if (copyFile(clip(chosenFile), copy.path()) != 0) {
    message("Imposible copiar el archivo a la carpeta Importar en el servidor");
    return std::nullopt;
  }
  message("Se copio el archivo a " + copy.path() + "|Presion Ok para continuar", "Proceso", copiedIcon);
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
