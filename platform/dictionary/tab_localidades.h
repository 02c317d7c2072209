// Company and places: the table Tab_Localidades.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_TAB_LOCALIDADES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_TAB_LOCALIDADES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(TAB_LOCALIDADES, "Tab_Localidades", TLOC)
  TOLV_LONG(Id_Localidad)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Provincia, 3)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Localidad)
TOLV_END_TABLE(TAB_LOCALIDADES)

#include "platform/dictionary/table_end.h"
#endif
