// Tax and money: the table Valores_Mov.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_VALORES_MOV) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_VALORES_MOV
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(VALORES_MOV, "Valores_Mov", VALM)
  TOLV_LONG(Id_Valor)
  // named here: the columns of a value movement, in record order
  TOLV_SHORT(Nro_Linea)
  TOLV_LONG(Id_Trans)
  TOLV_SHORT(Id_Caja)
  TOLV_SHORT(Tipo_Mov)
  TOLV_STRING(Descripcion, 50)
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Acreditacion)
  TOLV_LONG(Id_Periodo_Caja)
  TOLV_SHORT(Id_Ref)
  // named here
  TOLV_KEY(PORTRANS, DUP, Id_Trans, Id_Valor)
  TOLV_KEY(PORVALOR, DUP, Id_Valor)
TOLV_END_TABLE(VALORES_MOV)

#include "platform/dictionary/table_end.h"
#endif
