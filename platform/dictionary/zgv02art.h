// Products: the table ZGV02ART.
// Include this header where its record buffer, keys or managers are used.
#if !defined(TOLV_DICTIONARY_ZGV02ART) || defined(TOLV_DICTIONARY_EXPANSION)
#define TOLV_DICTIONARY_ZGV02ART
#include "platform/dictionary/table_begin.h"

// The legacy DOS article table (a dBase file of the data library).
TOLV_TABLE(ZGV02ART, "ZGV02ART", ZGV0)
  // named here: the 18 fields in record order
  TOLV_REAL(Codigo)
  TOLV_STRING(Descripcion, 80)
  TOLV_REAL(Linea)
  TOLV_STRING(Cod_Alternativo, 15)
  TOLV_REAL(Tasa_Iva)
  TOLV_REAL(Precio1)
  TOLV_REAL(Precio2)
  TOLV_REAL(Rubro)
  TOLV_REAL(Precio3)
  TOLV_REAL(Unidad)
  TOLV_REAL(Precio4)
  TOLV_STRING(Texto_Adicional, 50)
  TOLV_REAL(Stock)
  TOLV_REAL(Precio5)
  TOLV_REAL(Precio6)
  TOLV_REAL(Precio7)
  TOLV_REAL(Stock2)
  TOLV_REAL(Precio_Libre)
TOLV_END_TABLE(ZGV02ART)

#include "platform/dictionary/table_end.h"
#endif
