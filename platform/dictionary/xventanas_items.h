// Window and report customisation: the table xVentanas_Items.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XVENTANAS_ITEMS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XVENTANAS_ITEMS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(XVENTANAS_ITEMS, "xVentanas_Items", XVENI)
  TOLV_STRING(Id_Ventana, 255)
  // named here: the control's number, text and type
  TOLV_LONG(Nro_Control)
  TOLV_STRING(Nombre, 200)
  TOLV_STRING(Texto, 5000)
  TOLV_SHORT(Tipo_Control)
  // named here: font, colours, position and size, justification, default
  TOLV_STRING(Font_Nombre, 31)
  TOLV_LONG(Font_Tamanio)
  TOLV_STRING(Font_Color, 50)
  TOLV_LONG(Font_Estilo)
  TOLV_LONG(Font_CharSet)
  TOLV_STRING(Color2, 50)
  TOLV_LONG(Color_Fondo)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_STRING(Justificacion, 1)
  TOLV_STRING(Valor_Defecto, 5000)
  // named here: the control's states
  TOLV_BYTE(Oculto)
  TOLV_BYTE(Requerido)
  TOLV_BYTE(Deshabilitado)
  TOLV_BYTE(Flag_Modif)
  TOLV_BYTE(Flag_Modif_Pos)
  // named here: the window modes in which the content change applies
  TOLV_BYTE(Modo_Alta)
  TOLV_BYTE(Modo_Cambio)
  TOLV_BYTE(Modo_Baja)
  TOLV_BYTE(Modo_Ver)
  TOLV_BYTE(Modo_Siempre)
  TOLV_KEY(PorId, UNIQUE, Id_Ventana, Nombre)
TOLV_END_TABLE(XVENTANAS_ITEMS)

#include "platform/dictionary/table_end.h"
#endif
