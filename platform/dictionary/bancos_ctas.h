// Tax and money: the table Bancos_Ctas and its second buffer BANCOS_CTAS2.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_BANCOS_CTAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_BANCOS_CTAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(BANCOS_CTAS, "Bancos_Ctas", BCTA)
  TOLV_LONG(Id_Cta_Banco)
  TOLV_SHORT(Id_Banco)
  TOLV_STRING(Cuenta_Nro, 50)
  TOLV_STRING(Descripcion, 100)
  TOLV_LONG(Id_Cliente)
  TOLV_SHORT(Id_Bco_Cta_Tipo)
  // named here: one-byte flag stored before the currency code (1 when made)
  TOLV_BYTE(Activa)
  TOLV_STRING(Id_Moneda, 3)
  // named here: ledger account code of the account
  TOLV_LONG(Id_Cta_Contable)
  // named here: the bank account through which the account moves
  TOLV_LONG(Id_Cta_Banco_Ref)
  // named here: CBU and the account that receives the transfers
  TOLV_STRING(CBU, 22)
  TOLV_LONG(Id_Cta_Destino)
  // named here: credit limit and the day the account was made
  TOLV_DECIMAL(Limite_Credito, 13, 2)
  TOLV_DATE(Fecha_Alta)
  TOLV_KEY(PORID, UNIQUE, Id_Cta_Banco)
TOLV_END_TABLE(BANCOS_CTAS)

TOLV_ALIAS(BANCOS_CTAS2, BANCOS_CTAS, BCTA2)

#include "platform/dictionary/table_end.h"
#endif
