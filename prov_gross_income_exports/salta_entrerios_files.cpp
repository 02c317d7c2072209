// The Salta and Entre Ríos files written from the database's lines.
#include "prov_gross_income_exports/salta_entrerios_files.h"

#include <cstring>
#include <optional>

#include "frame/writer/export_forms.h"
#include "frame/writer/output_name.h"
#include "frame/writer/runtime_text_file.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv::ib {

namespace {

// Produces the Salta and Entre Ríos perception files by having the database compose each line. A
// ProvinceFile supplies the names and the call text, provinceStatement selects the perception
// lines, and writeProvinceFile sends one call per row and collects the answers in the dated file.
// That file must be closed before it is copied to the undated name, and the export's output name
// is set only once the copy has succeeded. The row handler and the row description share idTrans
// and type, so an error names the row in hand.
constexpr std::string_view kLineColumns = " SELECT CB.Id_Trans,  LTRIM(RTRIM(CRT.Id_Tipo_Reten))";
constexpr std::string_view kVoucherColumn = " SELECT CB.Id_Trans";
// Already holds the WHERE and ends in a complete condition, so each filter can follow as one more
// AND.
constexpr std::string_view kBase =
    " FROM Cbtes CB, Cbtes_Reten CR, Cbtes_Reten_Tipos CRT, Cbtes_Tipos CT WHERE CB.Id_Trans = CR.Id_Trans AND CRT.Id_Tipo_Reten = CR.Id_Tipo_Reten AND CB.Id_Tipo_Cbte =  "
    "CT.Id_Tipo_Cbte AND CRT.Tipo = 'P' AND CRT.Tipo_Imp = 'B' AND CR.Importe <> 0  AND CT.Compromete_Factura IN "
    "(1,-1)  AND CB.Id_Estado_Cbte <> 3 ";

}  // namespace

ProvinceFile saltaFile() {
  return {"Generar_Perc_IIBB_Salta", "Percep_IB_Salta", "Percepcion II.BB. Salta",
          [](int64_t id, std::string_view type, int64_t) {
            return "SELECT dbo.XF_Percep_IIBB_Salta_TX(" + std::to_string(id) + "," + sqlText(type) + ")";
          }};
}

ProvinceFile saltaVoucherFile() {
  // Starting from saltaFile keeps the routine, caption and file names the same, so both variants
  // write to the same names.
  ProvinceFile file = saltaFile();
  file.call = [](int64_t id, std::string_view, int64_t) {
    return "SELECT dbo.XF_Percep_IIBB_Salta_TX(" + std::to_string(id) + ")";
  };
  // Goes together with the one-argument call: the statement then has no second column, and the
  // type is not read.
  file.voucherOnly = true;
  return file;
}

ProvinceFile entreRiosFile() {
  return {"Generar_Perc_IIBB_Entrerios", "Percep_IB_Entrerios", "Percepcion II.BB. Entre Rios",
          [](int64_t id, std::string_view type, int64_t n) {
            return "SELECT dbo.XF_Percep_IIBB_Entrerios_TX(" + std::to_string(id) + "," + sqlText(type) + ", " +
                   std::to_string(n) + ")";
          }};
}

std::string dayStamp(DayNumber day) {
  // 7 March 2025 gives "20250307"; positions 7, 5 and 3, counted from 1, yield "07", "03" and
  // "25".
  const std::string digits = format(int64_t{day}, "D12");  // yyyymmdd
  return sub(digits, 7, 2) + sub(digits, 5, 2) + sub(digits, 3, 2);
}

std::string provinceStatement(const GrossIncomeExport& export_, bool voucherOnly) {
  const Filters f = export_.filters();
  std::string text = std::string(voucherOnly ? kVoucherColumn : kLineColumns) + std::string(kBase);
  // The list directly follows the column name, so it must bring its own operator, such as IN. A
  // blank list or unit adds no condition.
  if (!clip(f.typeList).empty()) text = appendClipped(text, " AND CRT.Id_Tipo_Reten " + clip(f.typeList));
  if (!clip(f.unit).empty()) text = appendClipped(text, " AND CT.Id_Unid_Negocio = " + sqlText(clip(f.unit)));
  text = appendClipped(text, " AND CB.Periodo_Iva >= " + dayLiteral(f.from));
  // Comparing with the day after keeps rows of the last day that carry a time. A last day of zero
  // or less is passed as 0, not moved forward.
  text = appendClipped(text, " AND CB.Periodo_Iva < " + dayLiteral(f.to <= 0 ? 0 : f.to + 1));
  return appendClipped(text, " ORDER BY CB.Fecha, CB.Comprobante_Nro");
}

bool writeProvinceFile(GrossIncomeExport& export_, const ProvinceFile& province) {
  const auto trace = [&](std::string_view text) { export_.traceStep(province.routine, text); };
  trace("Ingreso a Procedimiento");
  const std::string undatedName = std::string(province.stem) + ".txt";
  const std::string dated = outputFolder() + "\\" + std::string(province.stem) + "_" + dayStamp(today()) + ".txt";
  const std::string undated = outputFolder() + "\\" + undatedName;
  trace("Glo:ArchivoASCII: " + dated);

  // Held in an optional so that the failure path can let go of the file before deleting it.
  std::optional<RuntimeTextFile> file(std::in_place, dated, kProvinceLineWidth);
  trace("Loc:FiltroCbte: " + clip(export_.Loc_FiltroCbte));
  const std::string statement = provinceStatement(export_, province.voucherOnly);
  trace("GLO:Query: " + clip(statement));

  // Counts lines written, not rows read: if the second row gets an empty answer, the third row is
  // again offered number 2.
  int64_t lineNumber = 1;
  std::string idTrans, type;
  const uint8_t level = export_.forEachRow(
      statement,
      [&] {
        idTrans = clip(SQL.COL(1));
        type = province.voucherOnly ? std::string() : trim(SQL.COL(2));
        trace("Id_Trans: " + idTrans);
        const std::string call = province.call(wholeNumber(idTrans, "La transacción"), type, lineNumber);
        if (XRESP(call) != 0) throw ValueRefused("la base no pudo armar su línea (" + dataFailureText() + ")");
        const std::string answer = clip(XR.C1);
        // A perception the province does not take has no line.
        if (answer.empty()) return;
        // Measured after trailing blanks are dropped, so 140 characters followed by blanks still
        // fit.
        if (charLength(answer) > kProvinceLineWidth)
          throw ValueRefused("la línea de la base tiene " + std::to_string(charLength(answer)) +
                             " caracteres, más de los " + std::to_string(kProvinceLineWidth) + " del archivo");
        file->add(answer);
        ++lineNumber;
      },
      [&] { return "Comprobante con transacción " + idTrans + ", percepción " + type; },
      "|No se generó el archivo " + undatedName + ".");
  if (level != kLevelBenign) {
    // The file object has to go first, so that the file is no longer in use when it is removed.
    file.reset();
    removeFile(dated);
    return false;
  }
  // Closing before the copy ensures that the copy holds all the lines.
  file->close();
  // A failed copy leaves the dated file in place, unlike a failed row, which removes it.
  if (const int rc = copyFile(dated, undated); rc != 0) {
    export_.failWith("No se pudo copiar el archivo " + dated + " en " + undated + ": " + std::strerror(rc) +
                     ".|No se generó el archivo " + undatedName + ".");
    return false;
  }
  message("Proceso Terminado|Se generó el archivo:| " + undatedName, std::string(province.caption),
          MessageIcon::Exclamation);
  export_.OutputName = undated;
  return true;
}

}  // namespace tolv::ib
