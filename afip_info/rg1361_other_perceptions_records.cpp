// The other-perceptions file of the registration: the sales vouchers of the
// period in the sales file's order, one line for each of their perceptions.
#include "afip_info/rg1361_other_perceptions_records.h"

#include <string>

#include "afip_info/afip_conventions.h"
#include "afip_info/export_rg1361.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/runtime.h"

namespace tolv {
namespace rg1361 {

bool isPerception(const CBTES_RETEN_TIPOS_Record& kind) { return kind.Tipo == "P"; }

std::string perceptionLine(const CBTES_Record& voucher, const CBTES_TIPOS_Record& type,
                           const EMPRESAS_SUC_Record& branch, const CBTES_RETEN_Record& line,
                           const CBTES_RETEN_TIPOS_Record& kind) {
  const bool grossIncome = kind.Tipo_Imp == "B";
  const bool municipal = kind.Origen == "M";
  // The type code and the point of sale are followed by a blank in their fields.
  return kPerceptionLine.line({
      dateDigits(voucher.Fecha),
      sub(type.Id_Tributario, 1, 2),
      afip::digitsForm(branch.Sucursal_Nro, 4, 0),
      afip::digitsForm(voucher.Comprobante_Nro, 8, 0),
      grossIncome ? sub(kind.Id_Tributario, 1, 2) : std::string(),
      grossIncome ? afip::amountForm(line.Importe) : std::string(afip::kZeros),
      municipal ? kind.Descripcion : std::string(),
  });
}

std::string missingPerceptionCodeText(int32_t idTrans, std::string_view perceptionType) {
  return "Falta completar el código tributaro en percepciones/retenciones.|Transacción: Ventas: " +
         std::to_string(idTrans) + " Tipo Per/Ret: " + clip(perceptionType);
}

std::string perceptionTooWideText(int32_t idTrans, std::string_view perceptionType, std::string_view why) {
  return "Un valor de la percepción no cabe en el archivo de otras percepciones (" + std::string(why) +
         ").|Transacción: Ventas: " + std::to_string(idTrans) + " Tipo Per/Ret: " + clip(perceptionType);
}

}  // namespace rg1361

uint8_t ExportRG1361::OtherPerceptionRecords() {
  if (!switchOutput(rg1361::fileName("Otras_Percep_", Loc_Periodo))) return 0;
  uint8_t stop = 0;
  afip::VoucherRefs refs;
  const uint8_t read = forEachRow(
      selection(rg1361::Book::Sales), rg1361::kUnreadText,
      [&] {
        stop |= refs.fetch();
        const int32_t idTrans = CBT.Id_Trans;
        // A query that fails (the query file has shown why) gives no lines; its
        // Next must not hand out what is left of the previous voucher's lines.
        if (PerceptionsFile.Query("Id_Trans = ?", {db::Value(int64_t{idTrans})}) != 0) return true;
        while (PerceptionsFile.Next() == 0) {
          ACCESS_CBTES_RETEN_TIPOS.Clear();
          CBTRETT.Id_Tipo_Reten = CBTRET.Id_Tipo_Reten;
          ACCESS_CBTES_RETEN_TIPOS.Fetch(CBTES_RETEN_TIPOS_Record::PORCODIGO);
          if (!rg1361::isPerception(CBTRETT)) continue;
          // A refused perception ends this voucher's lines, so a run reports
          // each such voucher once; the next voucher goes on.
          if (afip::codeMissing(CBTRETT.Id_Tributario)) {
            afip::refusalBox(rg1361::missingPerceptionCodeText(idTrans, CBTRET.Id_Tipo_Reten));
            break;
          }
          std::string text;
          if (auto why = afip::refusedValue([&] { text = rg1361::perceptionLine(CBT, CBTT, SUC, CBTRET, CBTRETT); })) {
            afip::refusalBox(rg1361::perceptionTooWideText(idTrans, CBTRET.Id_Tipo_Reten, *why));
            break;
          }
          writeRecord(text);
          showProgress();
        }
        return true;
      },
      afip::transactionText);
  restoreOutput();
  return read != kLevelBenign ? 1 : stop;
}

}  // namespace tolv
