// Vouchers: the table Cbtes_Estados.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_ESTADOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_ESTADOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_ESTADOS, "Cbtes_Estados", CBTEST)
  TOLV_SHORT(Id_Estado_Cbte)
  TOLV_STRING(Descripcion, 50)
  TOLV_KEY(PORID, UNIQUE, Id_Estado_Cbte)
TOLV_END_TABLE(CBTES_ESTADOS)

#include "platform/dictionary/table_end.h"
#endif
