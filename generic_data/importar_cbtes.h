// Importar:Cbtes: the window that turns a delimited text file into one batch
// of vouchers of the chosen type (a delivery-note type, as the picker
// offers), one voucher per line with its client, delivery address, texts and
// dates and up to two product lines, a product named by its id or by a code
// the data library resolves. The whole file is one posting (see
// voucher_batch_import.h). One window object per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>

#include "generic_data/voucher_batch_import.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Importar_Cbtes();

class ImportarCbtes : public voucher_batch::BatchImportWindow {
 public:
  ImportarCbtes();

  // A line's 21 cells as they are posted.
  struct Line {
    voucher_batch::Cells cells;
    int32_t client = 0;        // cell 2
    int32_t branch = 0;        // cell 3
    DayNumber secondDate = 0;  // cell 6
    Decimal quantity1{15, 4};  // cell 9
    Decimal quantity2{15, 4};  // cell 17
  };

 protected:
  std::string readLine(const voucher_batch::Cells& cells) override;
  void fillVoucher() override;
  std::string writeLines() override;
  int32_t clientOfLine() const override { return line_.client; }

 private:
  std::string writeFirstLine();
  std::string writeSecondLine();
  // Clears the line record and sets what every product line has.
  void startLine(int16_t number, const std::string& product, const Decimal& quantity, int fiveCharCell);
  const std::string& cell(int n) const { return line_.cells[static_cast<size_t>(n - 1)]; }

  Line line_;
};

}  // namespace tolv
