// Answer tables of the statement functions (XRESP, XRESP_ROWSET; XRESP2): the table xRespuesta and its second buffer XRESPUESTA2.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XRESPUESTA) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XRESPUESTA
#include "platform/dictionary/table_begin.h"

// named here: answer column n of a row is Cn, as text
TOLV_TABLE(XRESPUESTA, "xRespuesta", XR)
  TOLV_STRING(C1, 400)
  TOLV_STRING(C2, 400)
  TOLV_STRING(C3, 400)
  TOLV_STRING(C4, 400)
  TOLV_STRING(C5, 400)
  TOLV_STRING(C6, 400)
  TOLV_STRING(C7, 400)
  TOLV_STRING(C8, 400)
  TOLV_STRING(C9, 400)
  TOLV_STRING(C10, 400)
  TOLV_STRING(C11, 400)
  TOLV_STRING(C12, 400)
  TOLV_STRING(C13, 400)
  TOLV_STRING(C14, 400)
  TOLV_STRING(C15, 400)
  TOLV_STRING(C16, 400)
  TOLV_STRING(C17, 400)
  TOLV_STRING(C18, 400)
  TOLV_STRING(C19, 400)
  TOLV_STRING(C20, 400)
TOLV_END_TABLE(XRESPUESTA)

TOLV_ALIAS(XRESPUESTA2, XRESPUESTA, XR2)

#include "platform/dictionary/table_end.h"
#endif
