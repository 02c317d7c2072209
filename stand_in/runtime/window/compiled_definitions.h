// The window definitions compiled into the platform: the texts of
// resources/windows/*.win, written into a generated source by the build's
// configure step (stand_in/runtime/window/definitions.cmake).
#pragma once

#include <string_view>
#include <vector>

namespace tolv {

struct CompiledDefinition {
  std::string_view origin;  // "resources/windows/P180_PROGRESSWINDOW.win"
  std::string_view text;
};

const std::vector<CompiledDefinition>& compiledWindowDefinitions();

}  // namespace tolv
