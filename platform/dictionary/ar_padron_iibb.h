// Parties: the table Ar_Padron_IIBB.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_AR_PADRON_IIBB) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_AR_PADRON_IIBB
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(AR_PADRON_IIBB, "Ar_Padron_IIBB", AAPIB)
  // Compared byte for byte: the copy of a roll is millions of CUITs.
  TOLV_STRING_BINARY(CUIT, 19)
  TOLV_STRING(Id_Tipo_Reten, 10)
  // named here: load date and time, the roll's value and its rate
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  TOLV_DECIMAL(Valor, 11, 5)
  TOLV_DECIMAL(Porc, 7, 2)
  // named here
  TOLV_KEY(PORTIPO, DUP, Id_Tipo_Reten, CUIT)
TOLV_END_TABLE(AR_PADRON_IIBB)

#include "platform/dictionary/table_end.h"
#endif
