// Tax and money: the table Valores_Monedas.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_VALORES_MONEDAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_VALORES_MONEDAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(VALORES_MONEDAS, "Valores_Monedas", VMON)
  TOLV_STRING(Id_Moneda, 3)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 3)
  // named here: the currency's exchange rate
  TOLV_DECIMAL(Cotizacion, 15, 4)
  TOLV_KEY(PORID, UNIQUE, Id_Moneda)
TOLV_END_TABLE(VALORES_MONEDAS)

#include "platform/dictionary/table_end.h"
#endif
