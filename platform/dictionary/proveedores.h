// Parties: the table Proveedores.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PROVEEDORES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PROVEEDORES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PROVEEDORES, "Proveedores", PROVE)
  TOLV_LONG(Id_Proveedor)
  TOLV_STRING(Razon_Social, 100)
  TOLV_STRING(Cuit, 19)
  TOLV_STRING(Id_Iva, 3)
  TOLV_BYTE(Activo)
  TOLV_STRING(Direccion, 100)
  TOLV_STRING(Cp, 10)
  TOLV_LONG(Id_Localidad)
  // named here: one-character category ("A" for a supplier made by an import)
  TOLV_STRING(Categoria, 1)
  // named here: payment terms, default concept and its accounting reference
  TOLV_SHORT(Id_Cond_Pago)
  TOLV_LONG(Id_Concepto)
  TOLV_LONG(Id_Cuenta)
  // named here: 11-character gross-income number
  TOLV_STRING(Nro_IIBB, 11)
  TOLV_KEY(PORID, UNIQUE, Id_Proveedor)
TOLV_END_TABLE(PROVEEDORES)

#include "platform/dictionary/table_end.h"
#endif
