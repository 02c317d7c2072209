// Vouchers: the table Transacciones.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_TRANSACCIONES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_TRANSACCIONES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(TRANSACCIONES, "Transacciones", TRANS)
  TOLV_LONG(Id_Trans)
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  // named here: the user who made the transaction
  TOLV_SHORT(Id_Usuario)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Trans)
TOLV_END_TABLE(TRANSACCIONES)

#include "platform/dictionary/table_end.h"
#endif
