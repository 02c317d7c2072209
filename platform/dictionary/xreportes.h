// Window and report customisation: the table xReportes.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XREPORTES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XREPORTES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(XREPORTES, "xReportes", XREP)
  // named here: the columns of a report row, in record order
  TOLV_STRING(Id_Reporte, 50)
  TOLV_STRING(Titulo, 200)
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_LONG(Font_Color)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_LONG(Color2)
  TOLV_LONG(Color_Fondo)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_LONG(Papel_Tipo)
  TOLV_LONG(Papel_DimA)
  TOLV_LONG(Papel_DimB)
  TOLV_BYTE(Flag_Reporte)
  TOLV_STRING(Unidad, 1)
  TOLV_BYTE(Activo)
  TOLV_KEY(PorId, UNIQUE, Id_Reporte)
TOLV_END_TABLE(XREPORTES)

#include "platform/dictionary/table_end.h"
#endif
