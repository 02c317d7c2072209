// Parties: the table Clientes_Suc.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_CLIENTES_SUC) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_CLIENTES_SUC
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(CLIENTES_SUC, "Clientes_Suc", CLIS)
  TOLV_LONG(Id_Cliente)
  TOLV_LONG(Nro)
  TOLV_STRING(Descripcion, 100)
  TOLV_STRING(Observacion, 100)
  // named here: the branch's street address, locality, telephone and GLN
  TOLV_STRING(Direccion, 100)
  TOLV_STRING(Localidad, 50)
  TOLV_STRING(Telefono, 50)
  TOLV_STRING(GLN, 13)
  TOLV_KEY(PORCLISUC, UNIQUE, Id_Cliente, Nro)
TOLV_END_TABLE(CLIENTES_SUC)

#include "platform/dictionary/table_end.h"
#endif
