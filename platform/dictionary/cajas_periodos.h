// Tax and money: the table Cajas_Periodos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CAJAS_PERIODOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CAJAS_PERIODOS
#include "platform/dictionary/table_begin.h"

// named here: the periods of the cash desks; a period is open until it is closed
TOLV_TABLE(CAJAS_PERIODOS, "Cajas_Periodos", CAJP)
  TOLV_LONG(Id_Periodo_Caja)
  TOLV_LONG(Id_Caja)
  TOLV_STRING(Descripcion, 50)
  TOLV_DATE(Fecha_Apertura)
  TOLV_BYTE(Cerrado)
  TOLV_KEY(PORID, UNIQUE, Id_Periodo_Caja)
TOLV_END_TABLE(CAJAS_PERIODOS)

#include "platform/dictionary/table_end.h"
#endif
