// Company and places: the table Empresas_Suc.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_EMPRESAS_SUC) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_EMPRESAS_SUC
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(EMPRESAS_SUC, "Empresas_Suc", SUC)
  TOLV_SHORT(Id_Sucursal)
  TOLV_LONG(Sucursal_Nro)
  TOLV_KEY(PORID, UNIQUE, Id_Sucursal)
TOLV_END_TABLE(EMPRESAS_SUC)

#include "platform/dictionary/table_end.h"
#endif
