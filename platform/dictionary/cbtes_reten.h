// Vouchers: the table Cbtes_Reten.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_RETEN) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_RETEN
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_RETEN, "Cbtes_Reten", CBTRET)
  TOLV_LONG(Id_Trans)
  TOLV_STRING(Id_Tipo_Reten, 10)
  // withholding or certificate number, up to 17 digits
  TOLV_DECIMAL(Nro, 17, 0)
  TOLV_DATE(Fecha)
  TOLV_DECIMAL(Importe, 15, 2)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_DECIMAL(Imp_Base_Imponible, 15, 2)
  TOLV_DECIMAL(Imp_Reten_Ant, 15, 2)
  // named here: the voucher's lines are read by Id_Trans
  TOLV_KEY(PORTRANS, DUP, Id_Trans)
TOLV_END_TABLE(CBTES_RETEN)

#include "platform/dictionary/table_end.h"
#endif
