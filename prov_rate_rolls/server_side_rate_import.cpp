// The server-side rate-roll imports: the copy of the roll into the server's
// folder "Importar" and the call of the database's import.
#include "prov_rate_rolls/server_side_rate_import.h"

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "frame/data/server_import.h"
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime.h"

namespace tolv {

namespace {

// A code goes into the JSON text unchanged, so a double quote in it would
// end its string early and hand the database another argument.
bool codeFitsArgument(std::string_view code) { return code.find('"') == std::string_view::npos; }

class ArbaRateImport : public ServerSideRateImport {
 public:
  ArbaRateImport() : ServerSideRateImport(kArbaImportForm, kArbaImportKind) {}
};
class CabaRateImport : public ServerSideRateImport {
 public:
  CabaRateImport() : ServerSideRateImport(kCabaImportForm, kCabaImportKind) {}
};
class StafeRateImport : public ServerSideRateImport {
 public:
  StafeRateImport() : ServerSideRateImport(kStafeImportForm, kStafeImportKind) {}
};

}  // namespace

std::string padronImportStatement(std::string_view withholdingCode, std::string_view perceptionCode,
                                  std::string_view serverPath, const ServerSideImportKind& kind) {
  std::string argument = "{\"Id_Tipo_Reten\":\"" + clip(withholdingCode) + "\",";
  argument += "\"Id_Tipo_Percep\":\"" + clip(perceptionCode) + "\",";
  argument += "\"Archivo\":\"" + clip(serverPath) + "\",";
  argument += "\"Provincia\":\"" + std::string(kind.provincia) + "\",";
  if (kind.inicializar) argument += "\"Inicializar\":\"1\",";
  argument += "\"ModoDebug\":\"0\",}";
  // The one quoting helper doubles the single quotes a file name may hold.
  return "EXEC QRT_AR_Padron_IIBB_Import  " + sqlText(argument) + " ";
}

ServerSideRateImport::ServerSideRateImport(const RateRollForm& form, const ServerSideImportKind& kind)
    : RateRollWindow(form), kind_(kind) {}

void ServerSideRateImport::showStatus(const std::string& text) {
  if (form().kindOfRoll) {
    // The Buenos Aires Province and Santa Fe windows replace the text that
    // warned the run may take minutes.
    if (int status = controlNamed("?STATUS"); status != 0) window().setText(status, text);
  } else {
    Loc_Mensaje = sub(text, 1, 500);
  }
  Reset(false);
}

void ServerSideRateImport::Import() {
  const std::string perception = perceptionCode();
  const std::string withholding = withholdingCode();
  for (const std::string* code : {&perception, &withholding}) {
    if (!codeFitsArgument(*code)) {
      message("El código " + *code + " contiene comillas dobles (\") y no puede enviarse a la importación.",
              "Error", MessageIcon::Exclamation);
      return;
    }
  }

  const std::string parameter = clip(GetParam("RutaImportPadrones").asText());
  DebugTrace("RutaImportPadrones: " + parameter);
  const std::string folder = !parameter.empty() ? parameter : clip(GETXSYS("Instalar", "Origen", ""));
  // Without either setting the folder would be "\Importar" at the root of
  // the file system, outside the system's own folders.
  if (trim(folder).empty()) {
    message("Imposible crear la carpeta Importar en el servidor|"
            "No está configurado el parámetro RutaImportPadrones ni la carpeta de instalación del sistema "
            "(Instalar, Origen).");
    return;
  }
  // The run's own copy: the database reads the file this run copied, and the
  // copy goes once the import has answered.
  const std::optional<ServerImportCopy> copy = copyForServerImport(folder + "\\Importar", Loc_Archivo);
  if (!copy) return;

  if (ProcesarButton != 0) window().disable(ProcesarButton);
  showStatus("Procesando Archivo ... iniciado a las " + format(int64_t{clockTime()}, "t4"));

  // Without an answer nothing was imported. The button stays disabled: a
  // new run opens the window again.
  if (!runServerImport(padronImportStatement(withholding, perception, copy->path(), kind_), {&XRESPUESTA_Record::C6}))
    return;
  Response = kRequestCompleted;
  closeWindow();
}

void IB_ARBA_Import_Porc() { runProcedureWindow<ArbaRateImport>(); }
void IB_CABA_Import_Porc() { runProcedureWindow<CabaRateImport>(); }
void IB_STAFE_Import_Porc() { runProcedureWindow<StafeRateImport>(); }

}  // namespace tolv
