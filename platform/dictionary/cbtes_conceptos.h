// Vouchers: the table Cbtes_Conceptos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_CONCEPTOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_CONCEPTOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_CONCEPTOS, "Cbtes_Conceptos", CBTCON)
  TOLV_LONG(Id_Trans)
  // named here: line number, concept and amount
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Concepto)
  TOLV_DECIMAL(Importe, 21, 2)
  // named here
  TOLV_KEY(PORTRANS, UNIQUE, Id_Trans, Nro_Linea)
TOLV_END_TABLE(CBTES_CONCEPTOS)

#include "platform/dictionary/table_end.h"
#endif
