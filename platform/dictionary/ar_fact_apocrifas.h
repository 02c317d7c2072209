// Parties: the table Ar_Fact_Apocrifas.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_AR_FACT_APOCRIFAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_AR_FACT_APOCRIFAS
#include "platform/dictionary/table_begin.h"

// named here: AFIP's list of apocryphal invoices, as the database's import
// loads it (the whole list replaced by each import): the issuer's CUIT as
// 11 digits, the day AFIP declared it apocryphal and the day it published it
TOLV_TABLE(AR_FACT_APOCRIFAS, "Ar_Fact_Apocrifas", AFAPOC)
  TOLV_STRING(CUIT, 11)
  TOLV_DATE(Fecha_Apocrifo)
  TOLV_DATE(Fecha_Publicacion)
  TOLV_KEY(PORCUIT, UNIQUE, CUIT, Fecha_Apocrifo)
TOLV_END_TABLE(AR_FACT_APOCRIFAS)

#include "platform/dictionary/table_end.h"
#endif
