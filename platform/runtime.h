// The toolchain's runtime as the library uses it: values (decimals, dates,
// strings, pictures, code page 1252), files, and the window model with its
// message boxes, timers, clipboard and shell requests.
#pragma once

#include "platform/runtime/values.h"
#include "platform/runtime/files.h"
#if __has_include("platform/runtime/window.h")
#include "platform/runtime/window.h"
#endif
