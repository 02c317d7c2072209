// Window and report customisation: the table xReportes_Items.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XREPORTES_ITEMS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XREPORTES_ITEMS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(XREPORTES_ITEMS, "xReportes_Items", XREPI)
  // named here: the columns of a report-control row, in record order
  TOLV_STRING(Id_Reporte, 50)
  TOLV_LONG(Nro_Control)
  TOLV_STRING(Texto, 5000)
  TOLV_SHORT(Tipo_Control)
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
  TOLV_BYTE(Oculto)
  TOLV_BYTE(Activo)
  TOLV_KEY(PorId, UNIQUE, Id_Reporte, Nro_Control)
TOLV_END_TABLE(XREPORTES_ITEMS)

#include "platform/dictionary/table_end.h"
#endif
