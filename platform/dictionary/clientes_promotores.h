// Parties: the table Clientes_Promotores.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CLIENTES_PROMOTORES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CLIENTES_PROMOTORES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CLIENTES_PROMOTORES, "Clientes_Promotores", CLIPR)
  // named here: the promoter and its name
  TOLV_SHORT(Id_Promotor)
  TOLV_STRING(Descripcion, 50)
  TOLV_KEY(PORID, UNIQUE, Id_Promotor)
TOLV_END_TABLE(CLIENTES_PROMOTORES)

#include "platform/dictionary/table_end.h"
#endif
