// Products: the table Productos_TasaIva.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PRODUCTOS_TASAIVA) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PRODUCTOS_TASAIVA
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PRODUCTOS_TASAIVA, "Productos_TasaIva", PIVA)
  TOLV_STRING(Id_Iva, 3)
  TOLV_DECIMAL(Porc1, 15, 4)
  TOLV_KEY(PorId, UNIQUE, Id_Iva)
TOLV_END_TABLE(PRODUCTOS_TASAIVA)

#include "platform/dictionary/table_end.h"
#endif
