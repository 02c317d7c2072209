// Vouchers: the table Cbtes_Aplica.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_APLICA) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_APLICA
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_APLICA, "Cbtes_Aplica", CBTAP)
  TOLV_LONG(Id_Trans)
  TOLV_LONG(Id_Trans_D)
  // named here
  TOLV_KEY(PORTRANS, DUP, Id_Trans, Id_Trans_D)
  TOLV_KEY(PORTRANS_D, DUP, Id_Trans_D)
TOLV_END_TABLE(CBTES_APLICA)

#include "platform/dictionary/table_end.h"
#endif
