// Tax and money: the table Valores_Tarjetas_Cred.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_VALORES_TARJETAS_CRED) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_VALORES_TARJETAS_CRED
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(VALORES_TARJETAS_CRED, "Valores_Tarjetas_Cred", TAR)
  TOLV_STRING(Id_Tarjeta, 10)
  TOLV_STRING(Descripcion, 100)
  TOLV_KEY(PORID, UNIQUE, Id_Tarjeta)
TOLV_END_TABLE(VALORES_TARJETAS_CRED)

#include "platform/dictionary/table_end.h"
#endif
