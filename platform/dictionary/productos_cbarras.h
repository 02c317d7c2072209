// Products: the table Productos_Cbarras.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PRODUCTOS_CBARRAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PRODUCTOS_CBARRAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PRODUCTOS_CBARRAS, "Productos_Cbarras", PROCB)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Cod_Barra, 20)
  // named here: what a code printed on one lot brings when it is resolved
  // (PRODUC:BUSCARCOD): the lot, a text, the serial number and the expiry
  TOLV_STRING(Analisis, 30)
  TOLV_STRING(Descripcion, 100)
  TOLV_STRING(Serie, 20)
  TOLV_DATE(Fecha_Venc)
  // named here
  TOLV_KEY(PORPROD, UNIQUE, Id_Producto, Cod_Barra)
  // named here: the product-code resolver finds a code by it
  TOLV_KEY(PORCODIGO, DUP, Cod_Barra)
TOLV_END_TABLE(PRODUCTOS_CBARRAS)

#include "platform/dictionary/table_end.h"
#endif
