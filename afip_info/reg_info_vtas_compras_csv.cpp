// Reg_Info_Vtas_Compras_csv: the regime's window P66$PROGRESSWINDOW with
// its records delimited (";" between the values, each in double quotes).
#include "afip_info/reg_info_vtas_compras_csv.h"

#include "platform/runtime.h"

namespace tolv {

using namespace regime;

RegInfoVtasComprasCsv::RegInfoVtasComprasCsv() : RegInfoProcedure(kProcedureName, kWindowDefinition) {
  localCheck_ = controlNamed("Loc:GuardarLocal");
  DefaultOutputName = std::string(kInitialFile);
  // Every record is built delimited by its layout; the writer only keeps the file.
  Delimited = Delimiting{";", "\"", true};
  WriterOptions.deleteFirst = 1;
  WriterOptions.withHeader = 0;
}

void RegInfoVtasComprasCsv::InitOwnControls() {
  RegInfoProcedure::InitOwnControls();
  if (window().find(localCheck_))
    window().setText(localCheck_, "Guardar Archivos en la Carpeta del Sistema: " + clip(currentDirectory()));
}

void Reg_Info_Vtas_Compras_csv() { runProcedureWindow<RegInfoVtasComprasCsv>(); }

}  // namespace tolv
