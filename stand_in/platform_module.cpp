// The platform stand-ins linked as one shared object (libtolv_platform.so).
// The host command and libtolv.so both link it, so there is exactly one copy
// of the runtime's, the data library's and the siblings' state in a process.
// The components themselves are pulled in whole; this unit only names the object.
namespace tolv {
const char* platformModuleName() { return "tolv_platform"; }
}  // namespace tolv
