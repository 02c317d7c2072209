// Products: the table Prod_Unid_Medidas.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PROD_UNID_MEDIDAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PROD_UNID_MEDIDAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PROD_UNID_MEDIDAS, "Prod_Unid_Medidas", UNI)
  // named here: the unit of measure
  TOLV_STRING(Id_Unidad, 3)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Unidad)
TOLV_END_TABLE(PROD_UNID_MEDIDAS)

#include "platform/dictionary/table_end.h"
#endif
