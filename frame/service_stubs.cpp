// First, empty versions of the services a procedure window calls at its
// fixed steps. Each one moves to its own file as it is built; this file then
// loses it.

namespace tolv {

}  // namespace tolv
