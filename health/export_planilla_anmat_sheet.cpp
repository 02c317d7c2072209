// Export:Planilla:Anmat: the ANMAT sheet with its hand-over to Torvisk, and
// the Norvatrek road that takes the window's place.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/lifetime/params.h"
#include "health/export_planilla_anmat.h"
#include "platform/dictionary/empresas.h"

namespace tolv {
namespace anmat {

std::string shownCommandLine(const ProgramStart& start, const std::vector<size_t>& secret) {
  std::string line = start.program;
  for (size_t i = 0; i < start.arguments.size(); ++i) {
    const std::string& value = start.arguments[i];
    line += ' ';
    if (std::find(secret.begin(), secret.end(), i) != secret.end())
      line += kMasked;
    else if (value.find(' ') != std::string::npos)
      line += '"' + value + '"';
    else
      line += value;
  }
  return line;
}

}  // namespace anmat

using namespace anmat;

bool ExportPlanillaAnmat::runOutsideProgram(const ProgramStart& start, const std::vector<size_t>& secret) {
  // The host shows what was started, never the secrets it was given.
  userInterface().shellRequested("Run", shownCommandLine(start, secret));
  const ProgramOutcome outcome = startProgram(start);
  if (outcome.started) return true;
  message("No se pudo iniciar el programa " + start.program + ".|" + outcome.reason, "Error",
          MessageIcon::Exclamation);
  return false;
}

bool ExportPlanillaAnmat::openWriter(std::string_view name, std::string_view separator) {
  if (Writer.Init(name, separator, "", "", "", 1, 0) == 0) return true;
  Writer.Kill();
  message("No se pudo abrir el archivo de exportación.|Archivo: " + std::string(name), "Error",
          MessageIcon::Exclamation);
  return false;
}

bool ExportPlanillaAnmat::closeWriter() {
  if (Writer.Kill() == 0) return true;
  showWriteError();
  Writer.Discard();
  failRun();
  return false;
}

void ExportPlanillaAnmat::informAnmat() {
  if (!openWriter(kSheetName, ";")) return;
  if (Loc_Q.empty()) {
    Writer.Kill();
    return;
  }
  try {
    for (const Movement& m : Loc_Q) writeRecord(sheetLine(m));
  } catch (const ExportWriteError&) {
    // The "Error" box naming the file has been shown; nothing is handed on
    // and no incomplete sheet is left behind.
    Writer.Discard();
    throw;
  }
  if (!closeWriter()) return;
  message("Controle que el archivo se haya generado y para conectar con la Anmat, presione OK",
          "Proceso listo para comenzar");
  const ProgramStart torvisk{std::string(kTorvisk),
                             {clip(GetParam("Anmat_User").asText()), clip(GetParam("Anmat_Clave").asText()),
                              std::string(kSheetName)},
                             true};
  const std::vector<size_t> password{1};
  message(shownCommandLine(torvisk, password), "1");
  // A client that could not be started leaves the window open with its
  // list, so the user can see to the program and try again; the sheet stays.
  if (runOutsideProgram(torvisk, password)) window().post(event::kCloseWindow);
}

bool ExportPlanillaAnmat::norvatrekRoad() {
  if (GetParam("EXP_VERIFARMA").asLong() != kModeNorvatrek) return false;
  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  if (ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID) != 0) return false;
  // The server, the company's name, the database user and its password:
  // every one of the connection settings is a secret to the screen.
  const ProgramStart norvatrek{std::string(kNorvatrek),
                               {clip(GETXSYS("DB", "Server")), clip(EPRE.Razon_Social), clip(GETXSYS("DB", "User")),
                                clip(GETXSYS("DB", "Pass"))},
                               true};
  runOutsideProgram(norvatrek, {0, 2, 3});
  return true;
}

}  // namespace tolv
