// Export:Cuotas_EscuelasPrivadas: the private-school fee files of one batch
// in the current folder, from the vouchers of the batch whose total reaches
// a minimum, of every voucher state: ".\Titulares.txt", one holder line (319
// characters) per client billed, with the holder's father and mother and, on
// request, the amount owed at a date; and ".\Detalle.txt", one detail line
// (85 characters) per voucher.
//
// A run that cannot finish (a database failure, a line the disk refuses, a
// value its field cannot hold, an old file that cannot be removed) says why
// and leaves neither file, so that the pair is never presented incomplete.
// The line builders are declared for the tests; they are pure and
// thread-safe. The procedure runs on the caller's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_regimes/fee_regimes.h"
#include "platform/datalib.h"
#include "platform/dictionary/clientes.h"

namespace tolv {

// The exported procedure: shows the window and returns when it closes.
void Export_Cuotas_EscuelasPrivadas();

namespace escuelas {

inline constexpr std::string_view kProcedureName = "Export:Cuotas_EscuelasPrivadas";
inline constexpr std::string_view kWindowDefinition = "P85$PROGRESSWINDOW";
inline constexpr std::string_view kHoldersFile = ".\\Titulares.txt";
inline constexpr std::string_view kDetailFile = ".\\Detalle.txt";

inline constexpr size_t kHolderFields = 20;
inline constexpr size_t kHolderLength = 319;
inline constexpr size_t kDetailFields = 9;
inline constexpr size_t kDetailLength = 85;

// The holder line: "4", the holder's identity block, the address
// complement, the province's code, the mother's and the father's name,
// document type code and number, and the amount owed.
inline constexpr RecordLayout<kHolderFields> kHolderLine =
    layoutOf(kHolderLength, joinFields(std::array{fixedText("4")}, regimes::kIdentity,
                                       std::array<RecordField, 10>{{
                                           {50, Align::Left, field::cut, "El complemento de la dirección"},
                                           {2, Align::Left, regimes::codeField, "El código de la provincia"},
                                           {30, Align::Left, field::cut, "El nombre de la madre"},
                                           {2, Align::Left, regimes::codeField,
                                            "El código del tipo de documento de la madre"},
                                           {20, Align::Left, field::cut, "El documento de la madre"},
                                           {30, Align::Left, field::cut, "El nombre del padre"},
                                           {2, Align::Left, regimes::codeField,
                                            "El código del tipo de documento del padre"},
                                           {20, Align::Left, field::cut, "El documento del padre"},
                                           {9, Align::Left, regimes::wholePartField, "El importe adeudado"},
                                           {2, Align::Left, regimes::centsPartField, "El importe adeudado"},
                                       }}));
// The detail line of a voucher: the holder's document type code and
// number, blanks, the date, the type's code, the branch, the number and the
// total.
inline constexpr RecordLayout<kDetailFields> kDetailLine{kDetailLength, {
    {2, Align::Left, regimes::codeField, "El código del tipo de documento"},
    {20, Align::Left, field::cut, "El número de documento"},
    blanks(30),
    {8, Align::Left, field::asIs, "La fecha del comprobante"},
    {2, Align::Left, regimes::codeField, "El código del tipo de comprobante"},
    {4, Align::Left, field::zeroFilled, "El número de sucursal"},
    {8, Align::Left, field::zeroFilled, "El número de comprobante"},
    {9, Align::Left, regimes::wholePartField, "El importe del comprobante"},
    {2, Align::Left, regimes::centsPartField, "El importe del comprobante"},
}};

// A parent as the holder line shows it: the CLIENTES record (cleared when the
// parent was not found) and its document type's code.
struct Parent {
  const CLIENTES_Record* client = nullptr;
  std::string docTypeCode;
};

// The holder line: the holder with its document type's and province's codes,
// the mother, the father, and the amount owed (0 when not asked for; a
// balance in the client's favour owes nothing and is written as 0).
std::string holderLine(const CLIENTES_Record& holder, std::string_view docTypeCode, std::string_view provinceCode,
                       const Parent& mother, const Parent& father, const Decimal& amountOwed);

// One row of the detail statement, as the line uses it.
struct DetailRow {
  DayNumber fecha = 0;
  std::string typeCode;  // t.Id_Tributario
  int64_t sucursalNro = 0;
  int64_t comprobanteNro = 0;
  Decimal total{21, 2};
};
// The statement's current row in the SQL object (columns 3 to 7).
DetailRow currentDetailRow(const SQLODBCCLASS& sql);

std::string detailLine(const CLIENTES_Record& holder, std::string_view docTypeCode, const DetailRow& row);

// The statements, as the system runs them.
std::string holdersStatement(std::string_view batchLiteral, std::string_view minimumLiteral);
std::string fatherStatement(int32_t holder);
std::string motherStatement(int32_t holder);
std::string detailStatement(std::string_view batchLiteral, std::string_view minimumLiteral);

}  // namespace escuelas

// The window P85$PROGRESSWINDOW over the current company's record; its one
// record writes both files.
class ExportCuotasEscuelasPrivadas : public regimes::FeeBatchExport {
 public:
  ExportCuotasEscuelasPrivadas();
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;

  DayNumber Loc_FechaAInformar = 0;  // the date of the amount owed
  uint8_t Loc_InformoPago = 0;       // write the amount owed

  int DatePrompt = 0;
  int DateEntry = 0;
  int CalendarButton = 0;
  int PaymentCheck = 0;

 private:
  void enableDateControls();
  // Each writes its file; false when the run must end (the reason was shown
  // and both files are gone).
  bool writeHolders();
  bool writeDetail();
  bool fail(const std::string& text);
  // The parent of the relation code ('1' father, '2' mother) among the
  // holder's related clients, the highest id when several; 0 when none.
  // False when the statement failed.
  bool findParent(const std::string& statement, int32_t& parent);

  regimes::FeeFile holders_{std::string(escuelas::kHoldersFile)};
  regimes::FeeFile detail_{std::string(escuelas::kDetailFile)};
};

}  // namespace tolv
