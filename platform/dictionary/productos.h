// Products: the table Productos and its second buffer PRODUCTOS2.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PRODUCTOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PRODUCTOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PRODUCTOS, "Productos", PRO)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Descripcion_Detallada, 100)
  // named here: short description, alternative code, VAT-rate code, currency, price
  TOLV_STRING(Descripcion, 80)
  TOLV_STRING(Cod_Alternativo, 15)
  TOLV_STRING(Id_Iva, 3)
  TOLV_STRING(Id_Moneda, 3)
  TOLV_DECIMAL(Precio, 15, 4)
  // named here: the 32-bit and 16-bit attributes and the additional text
  TOLV_LONG(Id_Rubro)
  TOLV_SHORT(Id_Linea)
  TOLV_STRING(Texto_Adicional, 50)
  TOLV_BYTE(Activo)
  TOLV_STRING(Nro_Anmat, 20)
  TOLV_STRING(Id_Producto_Externo, 14)
  TOLV_STRING(Calle, 50)
  // named here: ledger account code and accounting text of the product
  TOLV_SHORT(Cta_Contable)
  TOLV_STRING(Cod_Contable, 10)
  TOLV_KEY(PORID, UNIQUE, Id_Producto)
TOLV_END_TABLE(PRODUCTOS)

TOLV_ALIAS(PRODUCTOS2, PRODUCTOS, PRO2)

#include "platform/dictionary/table_end.h"
#endif
