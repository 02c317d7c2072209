// Window and report customisation: the table xVentanas.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XVENTANAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XVENTANAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(XVENTANAS, "xVentanas", XVEN)
  TOLV_STRING(Id_Ventana, 255)
  // named here: caption and font of the window
  TOLV_STRING(Titulo, 200)
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_LONG(Font_Color)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_KEY(PorId, UNIQUE, Id_Ventana)
TOLV_END_TABLE(XVENTANAS)

#include "platform/dictionary/table_end.h"
#endif
