// Vouchers: the table Cbtes_Iva.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_IVA) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_IVA
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_IVA, "Cbtes_Iva", CIVA)
  TOLV_LONG(Id_Trans)
  TOLV_STRING(Id_Iva, 3)
  // named here: rate, net and VAT of the line
  TOLV_DECIMAL(Porc, 15, 4)
  TOLV_DECIMAL(Imp_Neto, 21, 2)
  TOLV_DECIMAL(Imp_Iva, 21, 2)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Id_Iva)
TOLV_END_TABLE(CBTES_IVA)

#include "platform/dictionary/table_end.h"
#endif
