// What passes between the host application and libtolv.so: the library's C
// interface. Exported names with colons cannot be C symbols, so the host
// reaches the entry points by name through tolv_call and its siblings. The
// host calls tolv_load right after loading the library and tolv_unload
// before unloading it; everything else happens between the two.
//
// Thread safety: tolv_load, tolv_unload, tolv_init and tolv_kill on the
// host's main thread, before and after the procedures; the calls of
// procedures from any thread; tolv_last_error answers for the calling thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void tolv_load(void);
void tolv_unload(void);
// TOLV:INIT with the host's error handler (ErrorClass*) and settings manager
// (INIClass*); either may be null.
void tolv_init(void* errorHandler, void* settings);
// TOLV:KILL.
void tolv_kill(void);

// Runs the exported procedure without parameters of that name on the calling
// thread and returns when it has ended: 0 done, 1 no entry of that name,
// 2 the entry takes other arguments, 3 the entry failed (tolv_last_error).
int tolv_call(const char* name);
// The same for an entry that takes one LONG (Fac_Elect:GenerarArchivo).
int tolv_call_long(const char* name, int32_t value);
// The same for a function of two texts (Campo:Tipo): the answer is copied,
// cut to resultSize - 1 bytes and ended by a zero byte, into result.
int tolv_call_text(const char* name, const char* first, const char* second, char* result,
                   size_t resultSize);

// The exported entry points, a null-terminated array of names, valid until
// tolv_unload.
const char* const* tolv_procedures(void);
// The folder of the subsystem whose procedure that is ("afip_regimes",
// "health", ...; "frame" for the frame's own), "" for a name not exported.
const char* tolv_procedure_subsystem(const char* name);
// Why the calling thread's last call did not succeed; "" after a success.
const char* tolv_last_error(void);

#ifdef __cplusplus
}  // extern "C"
#endif
