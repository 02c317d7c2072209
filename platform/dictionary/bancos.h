// Tax and money: the table Bancos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_BANCOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_BANCOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(BANCOS, "Bancos", BAN)
  TOLV_SHORT(Id_Banco)
  TOLV_STRING(Cuit, 19)
  TOLV_KEY(PORID, UNIQUE, Id_Banco)
TOLV_END_TABLE(BANCOS)

#include "platform/dictionary/table_end.h"
#endif
