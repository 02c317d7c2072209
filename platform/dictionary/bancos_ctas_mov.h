// Tax and money: the table Bancos_Ctas_Mov.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_BANCOS_CTAS_MOV) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_BANCOS_CTAS_MOV
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(BANCOS_CTAS_MOV, "Bancos_Ctas_Mov", BCTAM)
  TOLV_LONG(Id_Mov_Cta_Banco)
  TOLV_LONG(Id_Trans)
  // named here: the columns of a bank-account movement, in record order
  TOLV_LONG(Id_Cta_Banco)
  TOLV_LONG(Id_Tipo_Mov)
  TOLV_DECIMAL(Importe, 21, 2)
  TOLV_SHORT(Id_Estado)
  TOLV_STRING(Referencia, 25)
  TOLV_DATE(Fecha)
  TOLV_TIME(Hora)
  TOLV_DATE(Fecha_Valor)
  TOLV_TIME(Hora_Valor)
  TOLV_STRING(Descripcion, 100)
  TOLV_BYTE(Conciliado)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Mov_Cta_Banco)
TOLV_END_TABLE(BANCOS_CTAS_MOV)

#include "platform/dictionary/table_end.h"
#endif
