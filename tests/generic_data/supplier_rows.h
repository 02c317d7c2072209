// Suppliers as the generic-data tests write and read them: a row of
// Proveedores with the columns of the table file, and the table's rows in
// those columns, by id.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/proveedores.h"
#include "tests/frame/sql_rows.h"

namespace tolv::generic_data_testing {

inline void addSupplier(int32_t id, const std::string& name, const std::string& cuit, const std::string& iva,
                        uint8_t activo = 1) {
  ACCESS_PROVEEDORES.Clear();
  PROVE.Id_Proveedor = id;
  PROVE.Razon_Social = name;
  PROVE.Cuit = cuit;
  PROVE.Id_Iva = iva;
  PROVE.Activo = activo;
  ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
}

// "id|name|cuit|iva|activo" per supplier, by id.
inline std::vector<std::string> suppliers() {
  return sqlRows("SELECT Id_Proveedor, Razon_Social, Cuit, Id_Iva, Activo FROM Proveedores ORDER BY Id_Proveedor");
}

}  // namespace tolv::generic_data_testing
