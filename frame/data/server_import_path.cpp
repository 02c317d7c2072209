// The copy's name in the server's import folder.
#include "frame/data/server_import_path.h"

#include "platform/runtime.h"

namespace tolv {

namespace {

// What keeps a name from standing in the folder and in the JSON text; empty
// when nothing does.
std::string nameProblem(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return "no es el nombre de un archivo";
  for (char c : name) {
    // The database's import receives the path inside a JSON string, which a
    // double quote would end early.
    if (c == '"')
      return "contiene comillas dobles (\"), que cortarían el nombre en el texto que recibe la base de datos";
    if (static_cast<unsigned char>(c) < 0x20) return "contiene un carácter de control";
  }
  return {};
}

std::string nameOf(std::string_view chosenFile) {
  const std::string chosen = clip(chosenFile);
  const size_t cut = chosen.find_last_of("\\/:");
  return cut == std::string::npos ? chosen : chosen.substr(cut + 1);
}

}  // namespace

std::optional<std::string> serverImportPath(std::string_view folder, std::string_view chosenFile) {
  const std::string name = nameOf(chosenFile);
  if (!nameProblem(name).empty()) return std::nullopt;
  std::string path = clip(folder) + "\\" + name;
  if (path.find('"') != std::string::npos) return std::nullopt;
  return path;
}

std::string serverImportPathProblem(std::string_view folder, std::string_view chosenFile) {
  if (clip(chosenFile).empty()) return {};
  const std::string name = nameOf(chosenFile);
  std::string problem = nameProblem(name);
  if (!problem.empty()) return "El archivo " + clip(chosenFile) + " no puede pasarse a la base de datos: " + problem + ".";
  if (clip(folder).find('"') != std::string::npos)
    return "La carpeta " + clip(folder) + " no puede pasarse a la base de datos: contiene comillas dobles (\").";
  return {};
}

}  // namespace tolv
