// Export:Cuotas_Prepagas: the prepaid-health fee file ".\Prepagas.txt" in
// the current folder, from the vouchers of one batch whose total reaches a
// minimum: per voucher one holder line (214 characters) for the plan holder
// it was billed to, then one member line (55 characters) per dependant of
// that holder active on the batch's date.
//
// A run that cannot finish (a database failure, a line the disk refuses, a
// value its field cannot hold) says why and leaves no file, so an incomplete
// file is never taken for the batch's. The line builders are declared for
// the tests; they are pure and thread-safe. The procedure runs on the
// caller's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_regimes/fee_regimes.h"
#include "frame/data/ruvo_file.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"

namespace tolv {

// The exported procedure: shows the window and returns when it closes.
void Export_Cuotas_Prepagas();

namespace prepagas {

inline constexpr std::string_view kProcedureName = "Export:Cuotas_Prepagas";
inline constexpr std::string_view kWindowDefinition = "P101$PROGRESSWINDOW";
inline constexpr std::string_view kFileName = ".\\Prepagas.txt";

inline constexpr size_t kHolderFields = 18;
inline constexpr size_t kHolderLength = 214;
inline constexpr size_t kMemberFields = 5;
inline constexpr size_t kMemberLength = 55;

// The holder line: "A", the holder's identity block, the locality again,
// the province's code, the three plan flags, the promoter, the voucher's
// total in cents and the size of the family group.
inline constexpr RecordLayout<kHolderFields> kHolderLine =
    layoutOf(kHolderLength, joinFields(std::array{fixedText("A")}, regimes::kIdentity,
                                       std::array<RecordField, 8>{{
                                           {30, Align::Left, field::cut, "La localidad"},
                                           {2, Align::Left, regimes::codeField, "El código de la provincia"},
                                           {1, Align::Left, field::cut, "Afiliado directo"},
                                           {1, Align::Left, field::cut, "Aporta por obra social"},
                                           {1, Align::Left, field::cut, "A cargo del empleador"},
                                           {15, Align::Left, field::cut, "El promotor"},
                                           {10, Align::Left, regimes::centsField, "El importe"},
                                           {2, Align::Left, field::zeroFilled, "La cantidad del grupo familiar"},
                                       }}));
// The member line of a dependant: "I", the document type's code and
// number, the name and the relation's code.
inline constexpr RecordLayout<kMemberFields> kMemberLine{kMemberLength, {
    fixedText("I"),
    {2, Align::Left, regimes::codeField, "El código del tipo de documento"},
    {20, Align::Left, field::cut, "El número de documento"},
    {30, Align::Left, field::cut, "La razón social"},
    {2, Align::Left, regimes::codeField, "El código de la relación"},
}};

// The three plan flags of a holder: direct affiliate, contributes through
// social security, paid by the employer.
struct PlanFlags {
  std::string directo = "S";
  std::string aportOS = "N";
  std::string aCargoEmp = "N";
};
// The flags as the database answered them, with the rule that settles the
// employer flag: a direct affiliate is not paid by the employer; one who
// contributes through social security is; otherwise the answer stands.
// Compared without trailing blanks, with case.
PlanFlags settledFlags(PlanFlags answered);

// What a holder line shows besides the holder's record.
struct HolderLineValues {
  std::string docTypeCode;   // DOCUMENTOS_TIPOS code of the holder
  std::string provinceCode;  // TAB_PROVINCIAS code
  PlanFlags flags;
  std::string promoter;      // the promoter's name
  Decimal total{21, 2};      // the voucher's total
  int64_t familyCount = 1;   // active dependants plus 1
};
std::string holderLine(const CLIENTES_Record& holder, const HolderLineValues& values);

// The member line of a dependant with its document type's and relation's codes.
std::string memberLine(const CLIENTES_Record& dependant, std::string_view docTypeCode, std::string_view relationCode);

// The statements and query-file conditions, as the system runs them.
std::string voucherCondition(std::string_view batchLiteral, std::string_view minimumLiteral);
std::string planFlagsStatement(int32_t holder);
std::string familyCountStatement(int32_t holder, std::string_view dateLiteral);
std::string membersCondition(int32_t holder, std::string_view dateLiteral);

// Whether a voucher type takes part: its sales book in the normal sense
// (flag A, Compromete_Factura, is 1) and its payments book in either sense
// (flag B, Compromete_Pagos, not 0).
bool voucherTypeTakesPart(const CBTES_TIPOS_Record& type);

}  // namespace prepagas

// The window P101$PROGRESSWINDOW over the current company's record; its one
// record writes the file.
class ExportCuotasPrepagas : public regimes::FeeBatchExport {
 public:
  ExportCuotasPrepagas();
  void InitOwnControls() override;
  uint8_t TakeRecord() override;
  uint8_t Kill() override;

  int32_t Loc_Cantidad = 0;  // vouchers of the batch read so far in the run

  RuvoFile Vouchers;  // CBTES
  RuvoFile Members;   // CLIENTES2

 private:
  // Writes the lines of the voucher in CBT; false when the run must end
  // (the reason was shown).
  bool writeVoucher(regimes::FeeFile& file, const std::string& dateLiteral);
  bool fail(regimes::FeeFile& file, const std::string& text);
};

}  // namespace tolv
