// System parameters, saved variables, translations: the table Tab_Idiomas_Trad.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_TAB_IDIOMAS_TRAD) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_TAB_IDIOMAS_TRAD
#include "platform/dictionary/table_begin.h"

TOLV_TABLE(TAB_IDIOMAS_TRAD, "Tab_Idiomas_Trad", TIDT)
  // named here: language, window text and its translation
  TOLV_BYTE(Id_Idioma)
  TOLV_STRING(Texto, 300)
  TOLV_STRING(Traduccion, 300)
  TOLV_KEY(PorId, UNIQUE, Id_Idioma, Texto)
TOLV_END_TABLE(TAB_IDIOMAS_TRAD)

#include "platform/dictionary/table_end.h"
#endif
