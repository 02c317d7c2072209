// Parties: the table Clientes_Reten.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CLIENTES_RETEN) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CLIENTES_RETEN
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CLIENTES_RETEN, "Clientes_Reten", CLIRET)
  TOLV_LONG(ID_Cliente)
  TOLV_STRING(Id_Tipo_Reten, 10)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_DECIMAL(Coeficiente, 9, 5)
  TOLV_KEY(PORCLI_RETEN, UNIQUE, ID_Cliente, Id_Tipo_Reten)
TOLV_END_TABLE(CLIENTES_RETEN)

#include "platform/dictionary/table_end.h"
#endif
