// Vouchers: the table Cbtes_Reten_Tipos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CBTES_RETEN_TIPOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CBTES_RETEN_TIPOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CBTES_RETEN_TIPOS, "Cbtes_Reten_Tipos", CBTRETT)
  TOLV_STRING(Id_Tipo_Reten, 10)
  TOLV_STRING(Descripcion, 100)
  TOLV_STRING(Tipo, 1)
  TOLV_STRING(Origen, 1)
  TOLV_STRING(Tipo_Imp, 1)
  TOLV_STRING(Id_Tributario, 10)
  TOLV_DECIMAL(Porc, 7, 4)
  TOLV_KEY(PORCODIGO, UNIQUE, Id_Tipo_Reten)
TOLV_END_TABLE(CBTES_RETEN_TIPOS)

#include "platform/dictionary/table_end.h"
#endif
