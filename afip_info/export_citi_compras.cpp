// Export:citi_compras: the window P190$PROGRESSWINDOW over the current
// company's record; its one record selects the purchase vouchers of the
// range of VAT periods and writes a line for each one with VAT. Also the
// period, date-range and type-filter handling it shares with the RG
// 1575/2003 sales export.
#include "afip_info/export_citi_compras.h"

#include "afip_info/afip_conventions.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {

// ---------------------------------------------------------------- the shared window

PeriodTypeFilterProcedure::PeriodTypeFilterProcedure(std::string_view procedureName,
                                                     std::string_view windowDefinition, Controls controls,
                                                     std::string_view pickerCondition)
    : ProgressProcedure(procedureName, windowDefinition), controls_(controls), pickerCondition_(pickerCondition) {
  bind("Loc:Periodo", VarRef::date(Loc_Periodo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  addDateRangeButton(controls_.dateRange, Loc_FechaDesde, Loc_FechaHasta);
}

void PeriodTypeFilterProcedure::InitOwnControls() { enableTypeButton(); }

void PeriodTypeFilterProcedure::enableTypeButton() {
  if (window().find(controls_.typeButton)) window().enable(controls_.typeButton, Loc_FiltrarTipo != 0);
}

void PeriodTypeFilterProcedure::ControlAccepted(int control) {
  if (control == 0) return;
  if (control == controls_.period) {
    // Only a range still empty takes the period: a range the user has set
    // is not overwritten by a second period.
    afip::periodToRange(Loc_Periodo, Loc_FechaDesde, Loc_FechaHasta);
    Reset();
  } else if (control == controls_.typeCheck) {
    enableTypeButton();
    Reset();
  } else if (control == controls_.typeButton) {
    Update();
    TypeFilter = afip::chooseVoucherTypes(pickerCondition_);
  }
}

void PeriodTypeFilterProcedure::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

// ---------------------------------------------------------------- the line

namespace citi {

std::string selection(DayNumber from, DayNumber to, std::string_view typeFilter) {
  std::string statement =
      " Select Id_trans  From Cbtes C, Cbtes_Tipos T where C.Id_Tipo_Cbte = T.Id_TIPO_Cbte  And c.Periodo_Iva >= " +
      dayLiteral(from) +
      " AND c.Periodo_Iva < " + dayLiteral(to <= 0 ? 0 : to + 1) +
      " AND T.Compromete_Compras in (1) " + " AND T.Compromete_Impuestos in (1,-1) " + " AND C.Id_Estado_Cbte <> " +
      "3";
  statement = clip(statement) + afip::typeFilterCondition("T.Id_Tipo_Cbte", typeFilter);
  return clip(statement) + " ORDER BY C.Periodo_Iva";
}

Decimal vatTotal(const CBTES_Record& voucher) { return voucher.Imp_IVA + voucher.Imp_IVA2 + voucher.Imp_IVA3; }

std::array<std::string, kValues> lineValues(const CBTES_Record& voucher, std::string_view typeCode,
                                            const Decimal& minimum) {
  const Decimal total = vatTotal(voucher);
  // A voucher with less VAT than the minimum is reported without the
  // fields that identify it; one with exactly the minimum is identified.
  const bool identified = !(total < minimum);
  const std::string date = dateDigits(voucher.Fecha);  // yyyymmdd
  return {
      identified ? sub(typeCode, 1, 2) : "00",
      identified ? afip::digitsForm(voucher.Id_Sucursal, 4, 0) : "0000",
      identified ? afip::digitsForm(voucher.Comprobante_Nro, 20, 0) : std::string(20, '0'),
      identified ? date.substr(6, 2) + date.substr(4, 2) + date.substr(0, 4) : "00000000",
      afip::cuitOrPlaceholder(voucher.Cuit),
      sub(voucher.Destinatario, 1, 30),
      // In cents: the converted VAT with 2 decimals, without the point.
      afip::digitsForm(total * voucher.Cotizacion, 10, 2),
  };
}

}  // namespace citi

// ---------------------------------------------------------------- the procedure

ExportCitiCompras::ExportCitiCompras()
    : PeriodTypeFilterProcedure(citi::kProcedureName, citi::kWindowDefinition,
                                {kPeriodEntry, kDateRangeButton, kTypeCheck, kTypeButton},
                                afip::kCitiTypeCondition) {
  bind("Loc:Importe_Minimo", VarRef::decimal(Loc_Importe_Minimo));
  bind("Loc:Fecha", VarRef::text(Fields[3]));
  bind("Loc:Proveedor", VarRef::text(Fields[5]));
  DefaultOutputName = ".\\Citi_compras.txt";
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_RETEN, &ACCESS_EMPRESAS, &ACCESS_VALORES_MONEDAS, &ACCESS_IVA,
              &ACCESS_CBTES_TIPOS});
}

uint8_t ExportCitiCompras::TakeRecord() {
  // A selection that cannot be read would leave an empty file that looks
  // like a period without purchases.
  return forEachRow(
      citi::selection(Loc_FechaDesde, Loc_FechaHasta, TypeFilter), "No se pudieron leer los comprobantes de compras.|",
      [this] {
        ACCESS_CBTES.Clear();
        CBT.Id_Trans = static_cast<int32_t>(longFromText(SQL.COL(1)));
        ACCESS_CBTES.Fetch(CBTES_Record::PORCOD);
        ACCESS_CBTES_TIPOS.Clear();
        CBTT.Id_Tipo_Cbte = CBT.Id_Tipo_Cbte;
        ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID);
        const std::string transaction = std::to_string(CBT.Id_Trans);

        // Warnings only: the voucher's line is still written.
        if (afip::codeMissing(CBTT.Id_Tributario))
          afip::refusalBox("Falta completar el código tributaro al tipo de cbte. " + CBT.Id_Tipo_Cbte +
                           "|Transacción: " + transaction);
        if (afip::cuitFails(CBT.Cuit))
          afip::refusalBox("Cuit inválido. " + CBT.Cuit + " |Transacción: " + transaction);

        if (citi::vatTotal(CBT) > 0) {
          std::string line;
          if (auto why = afip::refusedValue([&] {
                Fields = citi::lineValues(CBT, CBTT.Id_Tributario, Loc_Importe_Minimo);
                line = citi::kLine.line(Fields);
              })) {
            failWith("Un valor de la transacción " + transaction + " no cabe en su columna del archivo.|" + *why);
            return false;
          }
          writeRecord(line);
        }
        Reset();
        return true;
      },
      afip::transactionText);
}

void Export_citi_compras() { runProcedureWindow<ExportCitiCompras>(); }

}  // namespace tolv
