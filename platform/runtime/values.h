// The runtime's values, one header per concern: fixed-point decimals, day
// and time numbers, the fixed-length string helpers, pictures (format and
// deformat) and code page 1252. Include the part a file needs; this header
// gathers them all for code that uses many.
#pragma once

#include "platform/runtime/cp1252.h"
#include "platform/runtime/day_time.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/pictures.h"
#include "platform/runtime/text.h"
