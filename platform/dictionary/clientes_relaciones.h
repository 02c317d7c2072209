// Parties: the table Clientes_Relaciones.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CLIENTES_RELACIONES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CLIENTES_RELACIONES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CLIENTES_RELACIONES, "Clientes_Relaciones", CREL)
  TOLV_SHORT(Id_Cli_Relac)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 3)
  TOLV_KEY(PORID, UNIQUE, Id_Cli_Relac)
TOLV_END_TABLE(CLIENTES_RELACIONES)

#include "platform/dictionary/table_end.h"
#endif
