// Tax and money: the table Plan_Ctas_Cuentas_Contables.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_PLAN_CTAS_CUENTAS_CONTABLES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_PLAN_CTAS_CUENTAS_CONTABLES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(PLAN_CTAS_CUENTAS_CONTABLES, "Plan_Ctas_Cuentas_Contables", CTACONT)
  // named here: the chart account and its numeric code
  TOLV_LONG(Id_Cuenta)
  TOLV_DECIMAL(Cod_Cuenta, 20, 0)
  // named here: the days the account carries its code (no date: open on that side)
  TOLV_DATE(Fecha_Desde)
  TOLV_DATE(Fecha_Hasta)
  TOLV_KEY(PORID, UNIQUE, Id_Cuenta)
  // named here: accounts are looked up by their code
  TOLV_KEY(PORCOD, DUP, Cod_Cuenta)
TOLV_END_TABLE(PLAN_CTAS_CUENTAS_CONTABLES)

#include "platform/dictionary/table_end.h"
#endif
