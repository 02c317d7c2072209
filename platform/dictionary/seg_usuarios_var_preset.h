// System parameters, saved variables, translations: the table Seg_Usuarios_Var_Preset.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_SEG_USUARIOS_VAR_PRESET) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_SEG_USUARIOS_VAR_PRESET
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(SEG_USUARIOS_VAR_PRESET, "Seg_Usuarios_Var_Preset", SEGVP)
  TOLV_SHORT(Id_Usuario)
  TOLV_STRING(Procedimiento, 100)
  TOLV_SHORT(Id_Preset)
  TOLV_STRING(Descripcion, 200)
  // named here
  TOLV_KEY(PorUsuProcPreset, UNIQUE, Id_Usuario, Procedimiento, Id_Preset)
TOLV_END_TABLE(SEG_USUARIOS_VAR_PRESET)

#include "platform/dictionary/table_end.h"
#endif
