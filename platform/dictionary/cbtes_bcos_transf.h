// Vouchers: the table Cbtes_Bcos_Transf.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_BCOS_TRANSF) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_BCOS_TRANSF
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_BCOS_TRANSF, "Cbtes_Bcos_Transf", CBTBT)
  TOLV_LONG(Id_Trans)
  // named here: the columns of a bank transfer, in record order
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Cta_Banco_Origen)
  TOLV_DATE(Fecha_Origen)
  TOLV_TIME(Hora_Origen)
  TOLV_LONG(Id_Cta_Banco_Destino)
  TOLV_DATE(Fecha_Destino)
  TOLV_TIME(Hora_Destino)
  TOLV_DECIMAL(Cotizacion, 9, 4)
  TOLV_DECIMAL(Importe, 13, 2)
  TOLV_MEMO(Texto, 2000)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(CBTES_BCOS_TRANSF)

#include "platform/dictionary/table_end.h"
#endif
