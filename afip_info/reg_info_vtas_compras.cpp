// Reg_Info_Vtas_Compras: the regime's window P43$PROGRESSWINDOW with the
// fixed-width writer (no separator, no qualifiers), its customs-dispatch
// rate line, the check of the perception and tax types that keeps the
// window shut while one is unconfigured, and the rate codes with their
// traces.
#include "afip_info/reg_info_vtas_compras.h"

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/library_lifetime.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

using namespace regime;
using namespace regime::fixed;

namespace {

std::string translated(const std::string& text) {
  TranslatorClass* translator = libraryTranslator();
  return translator != nullptr ? translator->Translate(text) : text;
}

constexpr std::string_view kAlicuotaTrace = "APP: TOLV. Proc: Reg_Info_Vtas_Compras. Embed: Alicuota. ";

}  // namespace

RegInfoVtasCompras::RegInfoVtasCompras() : RegInfoProcedure(kProcedureName, kWindowDefinition) {
  DefaultOutputName = std::string(kInitialFile);
  WriterOptions.deleteFirst = 1;
  WriterOptions.withHeader = 0;
  SalesNumberedOnly = true;
}

uint8_t RegInfoVtasCompras::EmptyInit() {
  // Before the user can choose anything: a type without its kind, origin or
  // tax would put its amounts in no column of either book.
  const int64_t unconfigured = longFromText(SQL.FETCH(kUnconfiguredTypesStatement));
  if (unconfigured == 0) return kLevelBenign;
  message(translated("Existen " + std::to_string(unconfigured) + " percepciones / impuestos sin configurar.|" +
                     "Debe corregir en Tablas / Impuestos / Tipos de Retenciones y Percepciones|") +
              "para poder utilizar esta función.",
          translated("Error"), MessageIcon::Exclamation, kButtonsOk);
  return kLevelNotify;
}

uint8_t RegInfoVtasCompras::Alicuota(RateLine& line, int32_t idTrans) {
  // Traced per rate line: the texts are built only while the trace is on.
  if (DebugTraceOn()) DebugTrace(0, std::string(kAlicuotaTrace) + "Ingreso a Procedimiento.");
  uint8_t result = RegInfoProcedure::Alicuota(line, idTrans);
  if (DebugTraceOn()) DebugTrace(0, std::string(kAlicuotaTrace) + "Q:Alicuota: " + line.rateCode);
  return result;
}

void RegInfoVtasCompras::refuse(std::string_view text) {
  message(text, "Error", MessageIcon::Exclamation, kButtonsOk);
}

void Reg_Info_Vtas_Compras() { runProcedureWindow<RegInfoVtasCompras>(); }

}  // namespace tolv
