// Resolution and splitting of output names.
#include "frame/writer/output_name.h"

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

std::string keepLength(std::string name) {
  if (charLength(name) <= kOutputNameLength) return name;
  return sub(name, 1, static_cast<long>(kOutputNameLength));
}

}  // namespace

std::string outputFolder() { return clip(envVar("TEMP")) + std::string(kOutputFolder); }

std::string ResolveOutputName(std::string_view defaultName) {
  if (defaultName.empty()) return {};
  if (defaultName.front() == '%') {
    std::string_view rest = defaultName.substr(1);
    size_t close = rest.find('%');
    std::string_view variable = rest.substr(0, close);
    std::string result = clip(envVar(variable));
    if (close != std::string_view::npos) result += rest.substr(close + 1);
    return keepLength(std::move(result));
  }
  if (defaultName.front() == '.') {
    // The whole of TEMP is used: a long temporary folder must not turn the
    // export into a file somewhere else.
    std::string folder = outputFolder();
    CREATEDIRECTORY(folder);  // an existing folder is fine; a failure shows when the file is opened
    return keepLength(folder + std::string(defaultName.substr(1)));
  }
  return keepLength(std::string(defaultName));
}

OutputNameParts SplitOutputName(std::string_view fileName) {
  OutputNameParts parts;
  std::string_view rest = fileName;
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  size_t slash = rest.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    parts.folder = std::string(rest.substr(0, slash + 1));
    rest.remove_prefix(slash + 1);
  }
  size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = std::string(rest.substr(dot));
    rest = rest.substr(0, dot);
  }
  parts.name = std::string(rest);
  return parts;
}

}  // namespace tolv
