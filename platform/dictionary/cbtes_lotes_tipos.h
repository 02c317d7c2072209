// Voucher batches: the table Cbtes_Lotes_Tipos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_LOTES_TIPOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_LOTES_TIPOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_LOTES_TIPOS, "Cbtes_Lotes_Tipos", CBTLT)
  TOLV_SHORT(Id_Lote_Tipo)
  TOLV_STRING(Descripcion, 50)
  TOLV_KEY(PORID, UNIQUE, Id_Lote_Tipo)
TOLV_END_TABLE(CBTES_LOTES_TIPOS)

#include "platform/dictionary/table_end.h"
#endif
