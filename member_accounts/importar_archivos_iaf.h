// Importar:Archivos:IAF: the IAF's file of salary deposits, one line per
// member (the amount in cents at 13 to 23, the document at 27 to 36, the
// name at 37 to 76), each credited to the member's salary account (type 1)
// as one line of the run's one voucher ("TRANSFERENCIA IAF") in a new
// batch, and stored as the account's credit limit; a member without a
// salary account gets one. The voucher's total is then posted on the bank
// account, payment value and accounting lines, and every active member
// with a salary account whose document the file left out is an error row
// of the batch. The window is P125$WINDOW; its button "Importar Saldos"
// opens the load of opening balances.
//
// The file is read with the bounded line reader of the data library's text
// file: a line longer than the record stops the run, named with the file
// and its line, and nothing is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "member_accounts/member_load.h"

namespace tolv {

void Importar_Archivos_IAF();

namespace iaf {

// A line longer than this (trailing blanks removed) is no deposit.
inline constexpr long kLongestLine = 90;

// One deposit as its line gives it.
struct DepositLine {
  Decimal amount{13, 2};     // the amount field read as cents
  int64_t document = 0;      // the document field as a number
  std::string documentText;  // the document field as the file holds it (10 characters)
  std::string name;          // the name field
};
// A line read: the deposit, or why the line holds none. A field that the
// line does not reach is blank: an amount or a document of 0.
struct LineReading {
  std::optional<DepositLine> line;
  std::string problem;
};
LineReading readDepositLine(std::string_view record);

}  // namespace iaf

class ImportarArchivosIAF : public member::MemberLoadWindow {
 public:
  static constexpr int kImportarSaldos = 19;

  ImportarArchivosIAF();

  void ControlAccepted(int control) override;

 protected:
  bool prepare() override;
  bool loadRows(member::MemberBatch& batch) override;
  bool afterVoucher(member::MemberBatch& batch) override;

 private:
  bool readFile(member::MemberBatch& batch);
  bool takeLine(member::MemberBatch& batch, const std::string& record, const iaf::DepositLine& deposit);
  // The salary account of a member known to have one: its credit limit set.
  // false when the run is to end.
  bool knownMember(member::MemberBatch& batch, const std::string& record, const iaf::DepositLine& deposit,
                   int32_t memberId, bool& rejected);
  // A member without a salary account: the account made. false when the run is to end.
  bool newSalaryAccount(member::MemberBatch& batch, const std::string& record, const iaf::DepositLine& deposit,
                        bool& rejected);

  // The documents of the run's lines (the members the file informed).
  std::unordered_set<int64_t> informed_;
};

}  // namespace tolv
