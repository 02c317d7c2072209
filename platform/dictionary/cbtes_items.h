// Vouchers: the table Cbtes_Items.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_ITEMS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_ITEMS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_ITEMS, "Cbtes_Items", CBTI)
  TOLV_LONG(Id_Trans)
  // named here: line number within the voucher
  TOLV_SHORT(Nro_Linea)
  TOLV_STRING(Id_Producto, 14)
  TOLV_STRING(Descripcion_Producto, 100)
  // named here: line kind (2 for product lines)
  TOLV_SHORT(Tipo_Linea)
  TOLV_DECIMAL(Cantidad, 15, 4)
  // named here: second quantity, filled like Cantidad
  TOLV_DECIMAL(Cantidad2, 15, 4)
  // named here: unit of measure of the line
  TOLV_STRING(Id_Unidad, 3)
  // named here: unit price and its second copy (5 places)
  TOLV_DECIMAL(Precio_Unitario, 21, 5)
  TOLV_DECIMAL(Precio_Unitario2, 21, 5)
  // named here: discount value of the line
  TOLV_DECIMAL(Bonificacion, 5, 2)
  // named here: VAT rate of the line (percent)
  TOLV_DECIMAL(Porc_Iva, 5, 2)
  // named here: line amount and its second copy
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_DECIMAL(Importe2, 21, 2)
  // named here: member and member account a line is posted to
  TOLV_LONG(Id_Cliente)
  TOLV_LONG(Id_Cta_Banco)
  // named here: one-letter state of the line ("A")
  TOLV_STRING(Estado, 1)
  // named here: date and time of the line
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  TOLV_DATE(Fecha_Venc)
  TOLV_STRING(Lote, 20)
  TOLV_STRING(Serie, 20)
  TOLV_STRING(Analisis, 30)
  // the 5-character code of an imported line
  TOLV_STRING(Calle, 5)
  // named here: 100-character text that a resolved product code brings
  TOLV_STRING(Descripcion_Cod, 100)
  // the line's observation (pieces joined by "/")
  TOLV_STRING(Observacion, 1000)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
  // named here: a member account's balance is the sum of its lines up to a date
  TOLV_KEY(PORCTA_FECHA, DUP, Id_Cta_Banco, Id_Cliente, Fecha)
TOLV_END_TABLE(CBTES_ITEMS)

#include "platform/dictionary/table_end.h"
#endif
