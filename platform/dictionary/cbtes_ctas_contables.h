// Vouchers: the table Cbtes_Ctas_Contables.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_CTAS_CONTABLES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_CTAS_CONTABLES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_CTAS_CONTABLES, "Cbtes_Ctas_Contables", CBTCC)
  TOLV_LONG(Id_Trans)
  // named here: line, chart account, date, debit, credit, text, account code, product code
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Cuenta)
  TOLV_DATE(Fecha)
  TOLV_DECIMAL(Debe, 21, 2)
  TOLV_DECIMAL(Haber, 21, 2)
  TOLV_STRING(Texto, 100)
  TOLV_STRING(Cod_Cuenta, 20)
  TOLV_STRING(Cod_Contable, 10)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(CBTES_CTAS_CONTABLES)

#include "platform/dictionary/table_end.h"
#endif
