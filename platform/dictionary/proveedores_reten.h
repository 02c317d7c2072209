// Parties: the table Proveedores_Reten.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PROVEEDORES_RETEN) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PROVEEDORES_RETEN
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PROVEEDORES_RETEN, "Proveedores_Reten", PRORET)
  TOLV_LONG(ID_PROVEEDOR)
  TOLV_STRING(Id_Tipo_Reten, 10)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_DECIMAL(Coeficiente, 9, 5)
  TOLV_KEY(PORPROV_RETEN, UNIQUE, ID_PROVEEDOR, Id_Tipo_Reten)
TOLV_END_TABLE(PROVEEDORES_RETEN)

#include "platform/dictionary/table_end.h"
#endif
