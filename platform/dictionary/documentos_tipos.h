// Parties: the table Documentos_Tipos.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_DOCUMENTOS_TIPOS) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_DOCUMENTOS_TIPOS
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(DOCUMENTOS_TIPOS, "Documentos_Tipos", DOCTIP)
  // named here: the document type, its name and its tax-agency code
  TOLV_SHORT(Id_Doc_Tipo)
  TOLV_STRING(Descripcion, 50)
  TOLV_STRING(Id_Tributario, 2)
  TOLV_KEY(PORID, UNIQUE, Id_Doc_Tipo)
TOLV_END_TABLE(DOCUMENTOS_TIPOS)

#include "platform/dictionary/table_end.h"
#endif
