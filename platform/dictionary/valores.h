// Tax and money: the table Valores.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_VALORES) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_VALORES
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(VALORES, "Valores", VAL)
  TOLV_LONG(Id_Valor)
  TOLV_LONG(Id_Trans)
  TOLV_SHORT(Id_Tipo_Val)
  // named here: value kind code ("DB")
  TOLV_STRING(Id_Clase, 3)
  TOLV_STRING(Id_Tarjeta, 10)
  TOLV_LONG(Valor_Nro)
  TOLV_STRING(Cuit, 19)
  TOLV_LONG(Id_Cta_Banco)
  // named here: text and the four dates of the value (the third is the crediting date)
  TOLV_STRING(Descripcion, 50)
  TOLV_DATE(Fecha)
  TOLV_DATE(Fecha_Emision)
  TOLV_DATE(Fecha_Acreditacion)
  TOLV_DATE(Fecha_Vto)
  // named here: currency, cash period and exchange rate of the value
  TOLV_STRING(Id_Moneda, 3)
  TOLV_LONG(Id_Periodo_Caja)
  TOLV_DECIMAL(Cotizacion, 15, 4)
  TOLV_DECIMAL(Importe, 21, 2)
  // named here: one-byte state flag
  TOLV_BYTE(Flag_Estado)
  // named here
  TOLV_KEY(PORID, UNIQUE, Id_Valor)
TOLV_END_TABLE(VALORES)

#include "platform/dictionary/table_end.h"
#endif
