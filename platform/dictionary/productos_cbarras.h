// Products: the table Productos_Cbarras.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PRODUCTOS_CBARRAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PRODUCTOS_CBARRAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PRODUCTOS_CBARRAS, "Productos_Cbarras", PROCB)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Cod_Barra, 20)
  // named here
  TOLV_KEY(PORPROD, UNIQUE, Id_Producto, Cod_Barra)
TOLV_END_TABLE(PRODUCTOS_CBARRAS)

#include "platform/dictionary/table_end.h"
#endif
