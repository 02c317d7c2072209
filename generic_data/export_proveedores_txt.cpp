// Export:Proveedores:Txt: the window P71$PROGRESSWINDOW; each active supplier
// becomes one line of Proveedores.csv.
#include "generic_data/export_proveedores_txt.h"

#include <string>

#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"

namespace tolv {

ExportProveedoresTxt::ExportProveedoresTxt()
    : ProgressProcedure(export_proveedores::kProcedureName, export_proveedores::kWindowDefinition) {
  DefaultOutputName = std::string(export_proveedores::kFileName);
  // Delimited by ";", texts between double quotes, a header line.
  WriterOptions = {";", "", "\"", "", 1, 1};
  // The suppliers are counted, not measured: no stepper.
  useStepper(std::make_unique<StepClass>());
  AskToOpenFile = false;
  openTables({&RELATE_PROVEEDORES});
}

void ExportProveedoresTxt::AddColumns() {
  // The titles are the table's column names; "*" marks the key for the importer.
  addColumn(VarRef::longInt(PROVE.Id_Proveedor), "*Id_Proveedor", 0, "T", "L", 0);
  addColumn(VarRef::text(PROVE.Razon_Social, 100), "Razon_Social", 0, "T", "L", 0);
  addColumn(VarRef::text(PROVE.Cuit, 19), "Cuit", 0, "T", "L", 0);
  addColumn(VarRef::text(PROVE.Id_Iva, 3), "Id_Iva", 0, "T", "L", 0);
  addColumn(VarRef::byte(PROVE.Activo), "Activo", 0, "T", "L", 0);
}

ProcessView& ExportProveedoresTxt::View() {
  if (!view_) {
    // By id, so that two runs over the same suppliers give the same file.
    view_.emplace(ACCESS_PROVEEDORES, PROVEEDORES_Record::PORID);
    view_->AddRange("Activo", db::Value(1));
  }
  return *view_;
}

RelationManager* ExportProveedoresTxt::ViewRelation() { return &RELATE_PROVEEDORES; }

VarRef ExportProveedoresTxt::StepField() { return VarRef::longInt(PROVE.Id_Proveedor); }

uint8_t ExportProveedoresTxt::TakeRecord() {
  if (window().find(UserTextControl)) window().setText(UserTextControl, std::to_string(PROVE.Id_Proveedor));
  Reset(false);
  writeLine(0);
  return kLevelBenign;
}

void Export_Proveedores_Txt() { runProcedureWindow<ExportProveedoresTxt>(); }

}  // namespace tolv
