// Products: the table Prod_Listas_Precios_Items.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PROD_LISTAS_PRECIOS_ITEMS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PROD_LISTAS_PRECIOS_ITEMS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PROD_LISTAS_PRECIOS_ITEMS, "Prod_Listas_Precios_Items", PROLPI)
  // named here: price-list number, product, price and date of the item
  TOLV_SHORT(Id_Lista)
  TOLV_STRING(Id_Producto, 14)
  TOLV_DECIMAL(Precio, 15, 4)
  TOLV_DATE(Fecha)
  TOLV_KEY(PorProd, UNIQUE, Id_Lista, Id_Producto)
TOLV_END_TABLE(PROD_LISTAS_PRECIOS_ITEMS)

#include "platform/dictionary/table_end.h"
#endif
