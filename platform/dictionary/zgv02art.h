// Products: the legacy DOS system's article table ZGV02ART, a dBase file of
// the data library ("Gv02art.dbf" in the working folder), not a table of the
// database. Include this header where its record buffer or managers are used.
#pragma once

#include <string>

#include "platform/datalib.h"

namespace tolv {

// The 18 fields in record order; numbers are floating point in the buffer,
// written with the field's decimals (stand_in/datalib/dbase_tables.cpp).
struct ZGV02ART_Record {
  double Codigo = 0;
  std::string Descripcion;  // 80
  double Linea = 0;
  std::string Cod_Alternativo;  // 15
  double Tasa_Iva = 0;
  double Precio1 = 0;
  double Precio2 = 0;
  double Rubro = 0;
  double Precio3 = 0;
  double Unidad = 0;
  double Precio4 = 0;
  std::string Texto_Adicional;  // 50
  double Stock = 0;
  double Precio5 = 0;
  double Precio6 = 0;
  double Precio7 = 0;
  double Stock2 = 0;
  double Precio_Libre = 0;
};

// This thread's record buffer, its manager and its relation manager.
extern thread_local ZGV02ART_Record ZGV0;
extern thread_local DbaseFileManager ACCESS_ZGV02ART;
extern thread_local RelationManager RELATE_ZGV02ART;

}  // namespace tolv
