// Company and places: the table Tab_Provincias.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_TAB_PROVINCIAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_TAB_PROVINCIAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(TAB_PROVINCIAS, "Tab_Provincias", PROV)
  // named here: the country
  TOLV_SHORT(Id_Pais)
  TOLV_STRING(Id_Provincia, 3)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 3)
  TOLV_KEY(PORID, UNIQUE, Id_Provincia)
  TOLV_KEY(PORPAIS_ID, UNIQUE, Id_Pais, Id_Provincia)
TOLV_END_TABLE(TAB_PROVINCIAS)

#include "platform/dictionary/table_end.h"
#endif
