// What the sibling libraries' stand-ins were asked to do: every INIT and KILL
// of KUMRO, WASMEN, FENDAL, GUDRIK, HOSKIN, TRAMEL and PELGAR, in the order
// the calls arrived, with the arguments as received. Tests read it to see the
// library's start-up and shutdown; nothing in the library depends on it.
//
// Thread safe: calls may be recorded and read from any thread.
#pragma once

#include <string>
#include <vector>

namespace tolv {

struct SiblingCall {
  std::string operation;               // "KUMRO:INIT", "PELGAR:KILL", ...
  const void* errorHandler = nullptr;  // INIT's arguments; null for KILL
  const void* settings = nullptr;
  bool operator==(const SiblingCall&) const = default;
};

// A copy of the calls recorded since the last clear.
std::vector<SiblingCall> siblingCalls();
void clearSiblingCalls();

// Whether a library was initialised and not shut down since.
bool siblingInitialised(const std::string& library);

}  // namespace tolv
