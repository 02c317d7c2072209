// Voucher batches: the table Cbtes_Lotes_Errores.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_LOTES_ERRORES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_LOTES_ERRORES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_LOTES_ERRORES, "Cbtes_Lotes_Errores", CBTLE)
  // named here: the columns of an error row, in record order
  TOLV_STRING(Lote, 20)
  TOLV_LONG(Nro_Error)
  TOLV_LONG(Id_Trans)
  TOLV_LONG(Id_Cliente)
  TOLV_STRING(Linea, 200)
  TOLV_MEMO(Mensaje, 5000)
  TOLV_DECIMAL(Importe, 21, 2)
  // named here
  TOLV_KEY(PORLOTE, UNIQUE, Lote, Nro_Error)
TOLV_END_TABLE(CBTES_LOTES_ERRORES)

#include "platform/dictionary/table_end.h"
#endif
