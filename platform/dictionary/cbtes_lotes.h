// Voucher batches: the table Cbtes_Lotes.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_LOTES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_LOTES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_LOTES, "Cbtes_Lotes", CBTL)
  TOLV_STRING(Lote, 20)
  // named here: the batch class ("Tipo_Con_ImpCbte"; 3 for an authorisation request)
  TOLV_SHORT(Id_Tipo_Con)
  TOLV_SHORT(Id_Lote_Tipo)
  TOLV_STRING(Descripcion, 50)
  // named here: the day the batch was made and the first day of its period
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Desde)
  TOLV_DATE(Fecha_Hasta)
  // number of vouchers of the batch
  TOLV_DECIMAL(Cantidad, 15, 2)
  // named here: total amount of the batch
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_KEY(PORLOTE, UNIQUE, Lote)
TOLV_END_TABLE(CBTES_LOTES)

#include "platform/dictionary/table_end.h"
#endif
