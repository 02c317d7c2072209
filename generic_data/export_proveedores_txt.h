// Export:Proveedores:Txt: writes the active suppliers (Activo = 1) to
// "Proveedores.csv" in the table file format that Importador_Tablas reads:
// the base name names the table Proveedores, the first line names the five
// columns with "*" before the key Id_Proveedor, and every further line is one
// supplier, each value between double quotes and joined by ";". The file
// loads back into Proveedores unchanged (what the writer turns into "|", a
// ";", a quote or a line end inside a name, excepted).
//
// A progress window over the suppliers in the order of their id, without a
// stepper; the header goes out with the first supplier, so no active supplier
// gives an empty file. It does not offer to open the file at the end.
//
// One procedure object per call, on the calling thread; it refers to the
// thread's PROVEEDORES record buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Proveedores_Txt();

namespace export_proveedores {

inline constexpr std::string_view kProcedureName = "Export:Proveedores:Txt";
inline constexpr std::string_view kWindowDefinition = "P71$PROGRESSWINDOW";
inline constexpr std::string_view kFileName = ".\\Proveedores.csv";

}  // namespace export_proveedores

// The procedure's window object (P71$PROGRESSWINDOW); TakeRecord writes one
// line per active supplier.
class ExportProveedoresTxt : public ProgressProcedure {
 public:
  ExportProveedoresTxt();
  void AddColumns() override;
  uint8_t TakeRecord() override;
  ProcessView& View() override;
  RelationManager* ViewRelation() override;
  VarRef StepField() override;

 private:
  std::optional<TableView> view_;
};

}  // namespace tolv
