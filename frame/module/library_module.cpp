// The entry points of libtolv.so as the host sees them.
// Filled in by the library's lifetime code; the shared object is built from
// the frame and the subsystems around this unit.
namespace tolv {
const char* libraryModuleName() { return "tolv"; }
}  // namespace tolv
