// Export:RG_1361_2002: the window P361$PROGRESSWINDOW over the current
// company's record, its options and the dispatch of the builders of the
// chosen mode; the voucher selection and the output-file switch they share.
#include "afip_info/export_rg1361.h"

#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/prod_unid_medidas.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace rg1361 {

const std::string kInstructions =
    "Requisitos:\r\n"
    "\r\n"
    "1)Se deben completar los \"códigos tributarios\" según el anexo II apartado E de la RG 1361/2002 de la Afip "
    "de las siguientes tablas:\r\n"
    "Tipos de Comprobantes\r\n"
    "Iva\r\n"
    "Monedas\r\n"
    "Unidades de Medidas\r\n"
    "Tipos de Retenciones / Percepciones (c. tributario = juridisción)\r\n"
    "\r\n"
    "2) En la tabla de tipos de retenciones / percepciones deben estar completos los campos:\r\n"
    "tipo, origen, tipo de impuesto\r\n"
    "\r\n"
    "Generación de Archivo de Código de Seguridad:\r\n"
    "Para generar el archivo de código de seguridad por el método hash \"MD5\" se debe utilizar el \"Siap\", "
    "aplicativo \"Sired\".\r\n"
    "\r\n"
    "Guardado de los archivos:\r\n"
    "Copiar todos los archivos generados en 2 CD/DVD y almacenarlos, uno en la sede central y otro a más de 200 "
    "m. de distancia.\r\n";

namespace {

// The name of the text file while no builder owns it; it receives no line.
constexpr std::string_view kIdleFileName = "Registracion-Electronica.txt";

}  // namespace

std::string fileName(std::string_view stem, DayNumber period) {
  return std::string(stem) + sub(format(int64_t{period}, "D12"), 1, 6) + ".txt";
}

std::string voucherSelection(DayNumber from, DayNumber to, Book book, std::string_view typeFilter) {
  std::string statement =
      " SELECT A.Id_trans FROM Cbtes A,Empresas_Suc B,Valores_Monedas C,Iva D,Cbtes_Tipos E "
      " WHERE A.Id_Sucursal = B.Id_Sucursal AND A.Id_Moneda = C.Id_Moneda "
      " AND A.Id_Iva = D.Id_Iva AND A.Id_Tipo_Cbte = E.Id_Tipo_Cbte "
      " AND A.Periodo_Iva >= " +
      dayLiteral(from) + " AND A.Periodo_Iva < " + dayLiteral(to <= 0 ? 0 : to + 1);
  statement += book == Book::Purchases ? " AND E.Compromete_Compras IN (1,-1) " : " AND E.Compromete_Factura IN (1,-1) ";
  statement += " AND E.Compromete_Impuestos IN (1,-1)";
  statement += afip::typeFilterCondition("A.Id_Tipo_Cbte", typeFilter);
  statement += " ORDER BY A.Fecha,E.Id_Tributario,B.Sucursal_Nro,A.Comprobante_Nro";
  return statement;
}

}  // namespace rg1361

using namespace rg1361;

ExportRG1361::ExportRG1361() : ProgressProcedure(kProcedureName, kWindowDefinition) {
  bind("Loc:Tipo", VarRef::text(Loc_Tipo, 1));
  bind("Loc:Periodo", VarRef::date(Loc_Periodo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:Path", VarRef::text(Loc_Path, 255));
  bind("Loc:Instrucciones", VarRef::text(Loc_Instrucciones, 5000));
  // The date and the party of the sales or purchases line last filled.
  bind("Lin:Fecha", VarRef::text(Lin_Fecha, 8));
  bind("Lin:Nombre", VarRef::text(Lin_Nombre, 30));

  remember("Loc:Tipo", VarRef::text(Loc_Tipo, 1));
  remember("Loc:Periodo", VarRef::date(Loc_Periodo));
  remember("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));

  periodEntry_ = controlNamed("Loc:Periodo");
  dateRangeButton_ = controlNamed("17");
  filterCheck_ = controlNamed("Loc:FiltrarTipo");
  filterButton_ = controlNamed("Filtro por Tipo de Comprobante");
  addDateRangeButton(dateRangeButton_, Loc_FechaDesde, Loc_FechaHasta);

  // The writer's own file receives no line: every builder switches the text
  // file to its own name in the current folder.
  DefaultOutputName = ".\\Registracion-Electronica.txt";
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_RETEN, &ACCESS_EMPRESAS, &ACCESS_IVA, &ACCESS_EMPRESAS_SUC,
              &ACCESS_CBTES_TIPOS, &ACCESS_VALORES_MONEDAS, &ACCESS_CBTES_ITEMS, &ACCESS_PROD_UNID_MEDIDAS});
  Navigation = 1;
  AskToOpenFile = false;
}

void ExportRG1361::InitOwnControls() {
  Loc_Path = sub(currentDirectory(), 1, 255);
  Loc_Instrucciones = kInstructions;
  Loc_FiltroTipo.clear();

  ItemsFile.Archivo = &ACCESS_CBTES_ITEMS;
  ItemsFile.Open();
  PerceptionsFile.Archivo = &ACCESS_CBTES_RETEN;
  PerceptionsFile.Open();

  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  // The totals lines carry the CUIT's eleven digits, also when it is kept
  // with hyphens.
  CompanyCuit = cuitDigits(EPRE.CUIT);

  enableFilterButton();
}

void ExportRG1361::enableFilterButton() {
  if (filterButton_ != 0) window().enable(filterButton_, Loc_FiltrarTipo != 0);
}

uint8_t ExportRG1361::TakeAccepted() {
  // A run needs the period: it names every file and heads the totals lines,
  // and a file named without it would not be the period's. The window stays
  // paused so the user can fill it in.
  if (PauseButton != 0 && event().control == PauseButton && PAUSED == 1 && (Loc_Tipo == "D" || Loc_Tipo == "R") &&
      Loc_Periodo <= 0) {
    Update();
    if (Loc_Periodo <= 0) {
      message("Falta completar el período a exportar.", "Error", MessageIcon::Exclamation);
      return kLevelBenign;
    }
  }
  return ProgressProcedure::TakeAccepted();
}

void ExportRG1361::ControlAccepted(int control) {
  if (control == 0) return;
  if (control == periodEntry_) {
    afip::periodToRange(Loc_Periodo, Loc_FechaDesde, Loc_FechaHasta);
    Reset();
  } else if (control == filterCheck_) {
    enableFilterButton();
    Reset();
  } else if (control == filterButton_) {
    Update();
    // The list applies to every file of the run, the purchases file too.
    Loc_FiltroTipo = afip::chooseVoucherTypes(afip::kSalesTypeCondition);
  }
}

uint8_t ExportRG1361::TakeRecord() {
  // A builder that stops has told the user why; the files written so far
  // are not reported as the period's.
  auto stopped = [this] {
    failRun();
    return kLevelNotify;
  };
  if (Loc_Tipo == "D") {
    if (SalesHeaderRecords() != 0) return stopped();
    if (DetailFileDriver() != 0) return stopped();
  } else if (Loc_Tipo == "R") {
    if (SalesHeaderRecords() != 0) return stopped();
    if (PurchaseRecords() != 0) return stopped();
    if (OtherPerceptionRecords() != 0) return stopped();
  }
  Reset();
  return kLevelBenign;
}

uint8_t ExportRG1361::Kill() {
  uint8_t result = ProgressProcedure::Kill();
  ItemsFile.Close();
  ItemsFile.Clear();
  PerceptionsFile.Close();
  PerceptionsFile.Clear();
  return result;
}

std::string ExportRG1361::periodDigits() const { return sub(format(int64_t{Loc_Periodo}, "D12"), 1, 6); }

bool ExportRG1361::switchOutput(const std::string& name) {
  // The text file may be open more than once (the writer's Init and the
  // window's tables): it is closed for good before it takes the new name.
  RELATE_ARCHIVOASCII.Close();
  while (ACCESS_ARCHIVOASCII.IsOpen()) ACCESS_ARCHIVOASCII.Close();
  GLO_ARCHIVOASCII = name;
  removeFile(name);
  Writer.FILENAME = name;
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    message("No se pudo abrir el archivo de exportación.|Archivo: " + name, "Error", MessageIcon::Exclamation);
    return false;
  }
  return true;
}

void ExportRG1361::restoreOutput() {
  // The builder's lines must have reached its file before it is left: a
  // full disk shows here, not as a file silently cut short.
  const std::string name = GLO_ARCHIVOASCII;
  const bool written = !ACCESS_ARCHIVOASCII.IsOpen() || ACCESS_ARCHIVOASCII.Flush() == 0;
  while (ACCESS_ARCHIVOASCII.IsOpen()) ACCESS_ARCHIVOASCII.Close();
  GLO_ARCHIVOASCII = std::string(kIdleFileName);
  Writer.FILENAME = GLO_ARCHIVOASCII;
  ACCESS_ARCHIVOASCII.Open();
  if (!written) {
    message("No se pudo escribir en el archivo de exportación.|Archivo: " + name, "Error", MessageIcon::Exclamation);
    throw ExportWriteError("the export file " + name + " refused its lines");
  }
}

std::string ExportRG1361::selection(Book book) const {
  return voucherSelection(Loc_FechaDesde, Loc_FechaHasta, book, Loc_FiltroTipo);
}

void ExportRG1361::showProgress() { Reset(); }

void Export_RG_1361_2002() { runProcedureWindow<ExportRG1361>(); }

}  // namespace tolv
