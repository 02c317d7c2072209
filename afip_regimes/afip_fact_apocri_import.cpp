// Afip_Fact_Apocri:Import: the window P1$WINDOW; "&Procesar" copies the
// chosen list into the server's import folder and runs the stored procedure
// that loads it.
#include "afip_regimes/afip_fact_apocri_import.h"

#include "frame/lifetime/params.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "frame/data/server_import.h"
#include "frame/data/server_import_path.h"
#include "platform/datalib.h"
#include "platform/dictionary/ar_padron_iibb.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_reten.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace fact_apocri {

std::optional<std::string> copyPath(std::string_view targetFolder, std::string_view chosenFile) {
  return serverImportPath(targetFolder, chosenFile);
}

std::string importStatement(std::string_view path) {
  const std::string argument = "{\"Archivo\":\"" + clip(path) + "\",\"ModoDebug\":\"0\",}";
  return "EXEC QRT_AR_Fact_Apocrifas_Import  " + sqlText(argument) + " ";
}

}  // namespace fact_apocri

AfipFactApocriImport::AfipFactApocriImport()
    : PlainProcedure(fact_apocri::kProcedureName, fact_apocri::kWindowDefinition) {
  bind("Loc:Archivo", VarRef::text(Loc_Archivo, 255));
  bind("Loc:Mensaje", VarRef::text(Loc_Mensaje, 500));
  remember("Loc:Id_Tipo_Reten", VarRef::text(Loc_Id_Tipo_Reten, 10));
  remember("Loc:Archivo", VarRef::text(Loc_Archivo, 255));
  remember("Loc:Id_Tipo_Reten_P", VarRef::text(Loc_Id_Tipo_Reten_P, 10));
  remember("Loc:Tipo_Padron", VarRef::text(Loc_Tipo_Padron, 1));
  openTables({&RELATE_AR_PADRON_IIBB, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CLIENTES_RETEN, &ACCESS_CLIENTES, &ACCESS_PROVEEDORES,
              &ACCESS_PROVEEDORES_RETEN});
  FillPresets = true;
  CloseButton = kCancelButton;
}

void AfipFactApocriImport::InitOwnControls() {
  Proveedores.Archivo = &ACCESS_PROVEEDORES;
  Proveedores.Open();
  Clientes.Archivo = &ACCESS_CLIENTES;
  Clientes.Open();
  FileDialog.Init();
  FileDialog.AddMask("TXT", "*.txt");
  FileDialog.AddMask("Todos los Archivos", "*.*");
  FileDialog.WindowTitle = "Elegir Padrón";
}

uint8_t AfipFactApocriImport::Kill() {
  uint8_t result = PlainProcedure::Kill();
  for (RuvoFile* opener : {&Proveedores, &Clientes}) {
    opener->Close();
    opener->Clear();
  }
  return result;
}

void AfipFactApocriImport::ControlAccepted(int control) {
  if (control == kLookupButton) {
    Update();
    Loc_Archivo = sub(FileDialog.Ask(true), 1, 255);
    Reset();
  } else if (control == kProcesarButton) {
    process();
  }
}

void AfipFactApocriImport::process() {
  Update();
  const std::string installation = clip(GETXSYS("Instalar", "Origen", ""));
  // Without the setting the folder would be "\Importar" at the root of the
  // file system, outside the system's own folders.
  if (trim(installation).empty()) {
    message("Imposible crear la carpeta Importar en el servidor|"
            "No está configurada la carpeta de instalación del sistema (Instalar, Origen).");
    return;
  }
  // The run's own copy: the database reads the file this run copied, and the
  // copy goes once the import has answered.
  const std::optional<ServerImportCopy> copy =
      copyForServerImport(installation + "\\Importar", Loc_Archivo, MessageIcon::Tick);
  if (!copy) return;

  if (GetParam("Afip_Fact_Apocri").asLong() != 1) {
    message(
        "Si desea Importar el Padrón de Facturas Apócrifas debe configurar el parámetro Afip_Fact_Apocri "
        "(actualmente no se encuentra configurado).",
        "ATENCION", MessageIcon::Stop);
    return;
  }

  window().disable(kProcesarButton);
  Loc_Mensaje = "Procesando Archivo ... iniciado a las " + format(int64_t{clockTime()}, "t4");
  Reset();

  // Without an answer nothing was loaded; the button stays disabled.
  if (!runServerImport(fact_apocri::importStatement(copy->path()), {&XRESPUESTA_Record::C2, MessageIcon::Tick})) return;
  Response = kRequestCompleted;
  window().post(event::kCloseWindow);
}

void Afip_Fact_Apocri_Import() { runProcedureWindow<AfipFactApocriImport>(); }

}  // namespace tolv
