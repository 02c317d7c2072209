// System parameters, saved variables, translations: the table xParametros.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_XPARAMETROS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_XPARAMETROS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(XPARAMETROS, "xParametros", XPAR)
  // named here: the columns of a parameter row, in record order
  TOLV_SHORT(Id_SetDatos)
  TOLV_STRING(Id_Parametro, 20)
  TOLV_STRING(Id_Parametro2, 20)
  TOLV_STRING(Descripcion, 80)
  TOLV_SHORT(Orden)
  TOLV_STRING(Texto, 5000)
  TOLV_STRING(Tipo_Dato, 10)
  TOLV_STRING(Valor_String, 40)
  TOLV_LONG(Valor_Integer)
  TOLV_DATE(Valor_Date)
  TOLV_TIME(Valor_Time)
  TOLV_DECIMAL(Valor_Decimal, 15, 4)
  TOLV_STRING(Valor_Memo, 5000)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_SetDatos, Id_Parametro)
TOLV_END_TABLE(XPARAMETROS)

#include "platform/dictionary/table_end.h"
#endif
