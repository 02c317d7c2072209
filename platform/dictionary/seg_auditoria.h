// Security and audit: the table Seg_Auditoria.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_SEG_AUDITORIA) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_SEG_AUDITORIA
#include "platform/dictionary/table_begin.h"

// One row per procedure window opened: the entry id, who opened it and when,
// and when it closed.
TOLV_TABLE(SEG_AUDITORIA, "Seg_Auditoria", SAUD)
  TOLV_STRING(Id_Auditoria, 20)
  TOLV_STRING(Procedimiento, 100)
  TOLV_STRING(Ventana, 200)
  TOLV_SHORT(Usuario)
  TOLV_DATE(Fecha_Inicio)
  TOLV_TIME(Hora_Inicio)
  TOLV_DATE(Fecha_Fin)
  TOLV_TIME(Hora_Fin)
  // the window's request when it opened and its response when it closed
  TOLV_BYTE(Request)
  TOLV_BYTE(Response)
  TOLV_KEY(PORID, UNIQUE, Id_Auditoria)
TOLV_END_TABLE(SEG_AUDITORIA)

#include "platform/dictionary/table_end.h"
#endif
