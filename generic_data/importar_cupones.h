// Importar:Cupones: the window that turns a delimited text file of coupons
// into one batch of vouchers of the chosen type (a promotions type, as the
// picker offers), one voucher per line with its number, client, dates and
// amounts and at most one product line. The whole file is one posting (see
// voucher_batch_import.h). One window object per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>

#include "generic_data/voucher_batch_import.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Importar_Cupones();

class ImportarCupones : public voucher_batch::BatchImportWindow {
 public:
  ImportarCupones();

  // A line's 16 cells as they are posted.
  struct Line {
    voucher_batch::Cells cells;
    int32_t number = 0;        // cell 2
    int32_t client = 0;        // cell 3
    DayNumber date = 0;        // cell 6, with its time
    TimeNumber time = 0;
    DayNumber fourthDate = 0;  // cell 7
    DayNumber due = 0;         // cell 8
    Decimal amount{21, 2};     // cell 9
    Decimal price{21, 5};      // cell 9, as the line's unit prices take it
    Decimal rate{15, 4};       // cell 10
    Decimal quantity{15, 4};   // cell 12
  };

 protected:
  std::string readLine(const voucher_batch::Cells& cells) override;
  void fillVoucher() override;
  std::string writeLines() override;
  int32_t clientOfLine() const override { return line_.client; }

 private:
  const std::string& cell(int n) const { return line_.cells[static_cast<size_t>(n - 1)]; }

  Line line_;
};

}  // namespace tolv
