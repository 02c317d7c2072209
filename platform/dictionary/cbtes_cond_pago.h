// Vouchers: the table Cbtes_Cond_Pago.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_COND_PAGO) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_COND_PAGO
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_COND_PAGO, "Cbtes_Cond_Pago", CBTCP)
  TOLV_SHORT(Id_Cond_Pago)
  TOLV_STRING(Descripcion, 50)
  // named here: days from the voucher date to its due date
  TOLV_SHORT(Dias)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Cond_Pago)
TOLV_END_TABLE(CBTES_COND_PAGO)

#include "platform/dictionary/table_end.h"
#endif
