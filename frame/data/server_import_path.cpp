// The copy's name in the server's import folder.
#include "frame/data/server_import_path.h"

#include "platform/runtime.h"

namespace tolv {

namespace {

bool usableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

std::optional<std::string> serverImportPath(std::string_view folder, std::string_view chosenFile) {
  const std::string chosen = clip(chosenFile);
  const size_t cut = chosen.find_last_of("\\/:");
  const std::string name = cut == std::string::npos ? chosen : chosen.substr(cut + 1);
  if (!usableName(name)) return std::nullopt;
  std::string path = clip(folder) + "\\" + name;
  if (path.find('"') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace tolv
