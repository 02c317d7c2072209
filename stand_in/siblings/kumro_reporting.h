// KUMRO's start-up and shutdown of the data library's reporting (within the
// sibling stand-ins only): the host's error handler becomes the data
// library's default one, and the data library's own comes back at shutdown.
#pragma once

namespace tolv {
class ErrorClass;
namespace siblings_detail {

void kumroStart(ErrorClass* errorHandler);
void kumroStop();

}  // namespace siblings_detail
}  // namespace tolv
