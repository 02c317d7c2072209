// Tax and money: the table Valores_Tipos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_VALORES_TIPOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_VALORES_TIPOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(VALORES_TIPOS, "Valores_Tipos", VALT)
  TOLV_SHORT(Id_Tipo_Val)
  TOLV_STRING(Id_Tributario, 2)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Tipo_Val)
TOLV_END_TABLE(VALORES_TIPOS)

#include "platform/dictionary/table_end.h"
#endif
