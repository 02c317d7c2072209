// Company and places: the table Empresas.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_EMPRESAS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_EMPRESAS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(EMPRESAS, "Empresas", EPRE)
  // named here: the company id
  TOLV_LONG(Id_Empresa)
  // named here: the company's name
  TOLV_STRING(Razon_Social, 100)
  TOLV_STRING(CUIT, 19)
  // named here: file name of the company's logo image
  TOLV_STRING(Logo, 255)
  TOLV_KEY(PORID, UNIQUE, Id_Empresa)
TOLV_END_TABLE(EMPRESAS)

#include "platform/dictionary/table_end.h"
#endif
