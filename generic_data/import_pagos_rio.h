// Import:PagosRio: the window that reads the payments file a bank's payment
// centre returns for the supplier payments made through it (fixed-width
// lines), lists every payment with its verdict against the vouchers, and on
// "Procesar" writes the cheque number of each good payment into the payment
// values of its voucher.
//
// Supplier codes and transaction ids are read as 64-bit numbers, so a code
// too wide for a voucher's column never matches another voucher by wrapping
// around. Every update is its own statement (applying the list twice gives
// the same values); the end box counts the payments whose cheque number could
// not be written. One window object per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Import_PagosRio();

// One payment of the file as the list shows it.
struct PaymentCentreEntry {
  std::string error;           // STRING(100): empty for a good payment
  int64_t supplier = 0;        // positions 2-16
  int64_t idTrans = 0;         // positions 17-35
  std::string voucher;         // STRING(30): positions 38-52
  DayNumber issued = 0;        // positions 57-64, yyyymmdd
  DayNumber paid = 0;          // positions 65-72, yyyymmdd
  std::string instrument;      // STRING(20): the first 20 of positions 107-137
  std::string cheque;          // STRING(20): positions 138-145
  std::string status;          // STRING(30): the first 30 of positions 149-188
};

namespace pagos_rio {

// The fields of one line of the file (a line shorter than 188 characters
// reads its missing positions as blanks); the error text is left to the
// checks against the database, except for a line that does not begin with
// "R". A number field that is not a whole number within 64 bits reads as
// -1, which no voucher and no supplier has.
PaymentCentreEntry readLine(std::string_view record);
// The list row of an entry: each column through its picture, without the
// blanks around it, the columns joined by "|".
std::string listRow(const PaymentCentreEntry& entry);

}  // namespace pagos_rio

class ImportPagosRio : public PlainProcedure {
 public:
  ImportPagosRio();

  void InitOwnControls() override;
  void ControlAccepted(int control) override;

  std::string Loc_Archivo;  // STRING(254)
  std::vector<PaymentCentreEntry> Payments;

 private:
  void chooseFile();
  void ReadPaymentsFile();
  void ApplyChequeNumbers();
  // The error text of a payment that begins with "R"; empty when it is good.
  std::string check(const PaymentCentreEntry& entry);
  void showList();
};

}  // namespace tolv
