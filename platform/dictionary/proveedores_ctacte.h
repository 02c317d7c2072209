// Parties: the table Proveedores_CtaCte.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PROVEEDORES_CTACTE) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PROVEEDORES_CTACTE
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PROVEEDORES_CTACTE, "Proveedores_CtaCte", PROVCTACTE)
  TOLV_LONG(Id_Trans)
  // named here: the columns of a supplier account movement, in record order
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Proveedor)
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Venc)
  TOLV_STRING(Descripcion, 100)
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_DECIMAL(Saldo, 21, 2)
  TOLV_SHORT(Id_Estado_Cbte)
  TOLV_STRING(Texto, 200)
  TOLV_STRING(Id_Moneda, 3)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(PROVEEDORES_CTACTE)

#include "platform/dictionary/table_end.h"
#endif
