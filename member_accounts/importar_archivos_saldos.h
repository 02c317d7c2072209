// Importar:Archivos:Saldos: the members' opening balances from the staging
// table Z_Mutual (one row per member account), each stored as its account's
// credit limit and added as one line of the run's one voucher ("CARGA
// SALDOS") in a new batch, whose total is then posted on the bank account,
// payment value and accounting lines; a row whose member or account is
// missing is an error row of the batch. The window is P142$WINDOW; the IAF
// import's window opens it too.
#pragma once

#include <string>
#include <vector>

#include "member_accounts/member_load.h"

namespace tolv {

void Importar_Archivos_Saldos();

class ImportarArchivosSaldos : public member::MemberLoadWindow {
 public:
  ImportarArchivosSaldos();

 protected:
  std::string product() const override { return "CARGA_SALDOS"; }
  // The staging rows are read, and their count shown, before the batch's
  // write transaction begins: no box waits on the person under its lock.
  bool prepare() override;
  bool loadRows(member::MemberBatch& batch) override;

 private:
  // One staging row, its columns as text of 50 characters.
  struct StagingRow {
    std::string account, memberId, name, document, balance;
  };
  bool takeRow(member::MemberBatch& batch, const StagingRow& row, long number);

  std::vector<StagingRow> rows_;  // the run's staging rows
};

}  // namespace tolv
