// Test seam of the touch keyboard: the programs a highlighter tried to start
// (none of them is run; this system has no touch keyboard).
//
// Thread safety: guarded; the list is process-wide.
#pragma once

#include <string>
#include <vector>

namespace tolv {

std::vector<std::string> touchKeyboardStarts();
void clearTouchKeyboardStarts();

}  // namespace tolv
