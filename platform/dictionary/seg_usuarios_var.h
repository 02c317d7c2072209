// System parameters, saved variables, translations: the table Seg_Usuarios_Var.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_SEG_USUARIOS_VAR) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_SEG_USUARIOS_VAR
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(SEG_USUARIOS_VAR, "Seg_Usuarios_Var", SEGV)
  TOLV_SHORT(Id_Usuario)
  TOLV_STRING(Procedimiento, 100)
  TOLV_SHORT(Id_Preset)
  // named here: the variable's label and its value as text
  TOLV_STRING(Variable, 100)
  TOLV_STRING(Valor, 5000)
  TOLV_KEY(PorUsuProcVar, UNIQUE, Id_Usuario, Procedimiento, Id_Preset, Variable)
TOLV_END_TABLE(SEG_USUARIOS_VAR)

#include "platform/dictionary/table_end.h"
#endif
