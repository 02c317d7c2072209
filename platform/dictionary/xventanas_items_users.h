// Window and report customisation: the table xVentanas_Items_Users.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XVENTANAS_ITEMS_USERS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XVENTANAS_ITEMS_USERS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(XVENTANAS_ITEMS_USERS, "xVentanas_Items_Users", XVENU)
  TOLV_STRING(Id_Ventana, 50)
  // named here: a group's number or a user's number
  TOLV_SHORT(Id_Usuario)
  TOLV_STRING(Nombre, 200)
  // named here: as in xVentanas_Items
  TOLV_STRING(Texto, 5000)
  TOLV_LONG(Pos_X)
  TOLV_LONG(Pos_Y)
  TOLV_LONG(Ancho)
  TOLV_LONG(Alto)
  TOLV_STRING(Justificacion, 1)
  TOLV_STRING(Valor_Defecto, 5000)
  TOLV_BYTE(Oculto)
  TOLV_BYTE(Requerido)
  TOLV_BYTE(Deshabilitado)
  TOLV_BYTE(Flag_Modif)
  TOLV_BYTE(Flag_Modif_Pos)
  TOLV_BYTE(Modo_Alta)
  TOLV_BYTE(Modo_Cambio)
  TOLV_BYTE(Modo_Baja)
  TOLV_BYTE(Modo_Ver)
  TOLV_BYTE(Modo_Siempre)
  TOLV_KEY(PorId, UNIQUE, Id_Ventana, Id_Usuario, Nombre)
TOLV_END_TABLE(XVENTANAS_ITEMS_USERS)

#include "platform/dictionary/table_end.h"
#endif
