// What the voucher and the coupon batch imports share: the cutting of a line
// of the system's own delimited files into cells, the reading of a cell as a
// number or a date, and the window that turns a file into one voucher batch
// (the voucher-type lookup and calendar, the confirmation, the separator,
// the file, the batch, then one voucher with its transaction per line).
//
// The whole file is one posting: the batch (on the window's first run), the
// transactions, vouchers and lines are written in one Transaction that
// commits only after the last line, with the transaction ids taken inside
// it, so a line that cannot be read (its file and line are named), a row the
// database refuses, or a second import at the same time never leaves half a
// batch. The window object is one per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/runtime.h"

namespace tolv::voucher_batch {

inline constexpr size_t kCellSize = 100;

// A line cut into `count` cells at `separator`: trailing blanks dropped,
// every '"' dropped wherever it stands (a quote protects no separator), each
// cell cut to its first 100 characters, cells past `count` ignored and
// missing ones blank. Cell n is cells[n - 1].
using Cells = std::vector<std::string>;
Cells splitCells(std::string_view record, char separator, size_t count);

// The readings of one cell: each answers "" when the cell reads, else why
// not in the user's words ("la celda 9 (cantidad) no es un número: \"1,5\"").
// A blank cell reads as 0 (no date).
// A plain decimal number, with blanks around it allowed, into a declared
// decimal (rounded to its scale); one too large for it is refused.
std::string readDecimal(const Cells& cells, int n, const char* what, Decimal& value);
// A whole number that fits a LONG.
std::string readWhole(const Cells& cells, int n, const char* what, int32_t& value);
// A date dd/mm/yyyy.
std::string readDayMonthYear(const Cells& cells, int n, const char* what, DayNumber& value);
// A date yyyy-mm-dd; with `time`, also a time of day hh:mm:ss after it
// (one blank or a "T" between them, hundredths after a point ignored), 0
// when the cell holds the date alone.
std::string readIsoDate(const Cells& cells, int n, const char* what, DayNumber& value, TimeNumber* time = nullptr);

// The product of that id (blanks around it dropped) fetched into PRO; false
// when there is none.
bool fetchProduct(std::string_view id);
// Clears the line record CBTI and sets what every product line of the
// voucher in CBT has: its transaction and number, the product (PRO) with its
// description, the quantity in both units, the state "A" and the voucher's
// date. The caller sets the rest and inserts it.
void startProductLine(int16_t number, std::string_view product, const Decimal& quantity);

// The window of a batch import. The procedure gives its name, window
// definition, the picker's condition and its cell count, and says how a
// line is read and posted.
class BatchImportWindow : public PlainProcedure {
 public:
  BatchImportWindow(std::string_view procedureName, std::string_view windowDefinition, std::string typeCondition,
                    size_t cellCount);

  void InitOwnControls() override;
  void ControlAccepted(int control) override;

  std::string Loc_Id_Tipo_Cbte;  // STRING(4)
  DayNumber Loc_FechaDesde = 0;
  std::string Loc_Pedido;        // STRING(20)
  Decimal Loc_Tot{11, 2};        // lines counted by the current or last run

 protected:
  // Reads the cells of a data line into what the procedure posts; "" when
  // they read, else the problem (the line is then not posted).
  virtual std::string readLine(const Cells& cells) = 0;
  // Fills the voucher of the line read last into CBT, after the shared
  // fields are set (transaction id, type, batch, the client's and type's
  // fields); CBTT and CLI hold the voucher type and the client (cleared
  // when missing).
  virtual void fillVoucher() = 0;
  // Writes the product lines of the voucher in CBT: "" when done, else the
  // table and the database's reason.
  virtual std::string writeLines() = 0;
  // The client id of the line read last.
  virtual int32_t clientOfLine() const = 0;

 private:
  void typeEntryAccepted();
  void typeButtonAccepted();
  void import();
  bool createBatch();
  // Reads the file into the batch inside `posting`; false (after telling
  // the user why) when nothing may be kept.
  bool readFile(Transaction& posting, long& counted);
  std::string postLine();
  void refused(const std::string& text);

  std::string typeCondition_;
  size_t cellCount_;
  bool batchCreated_ = false;
  CBTES_LOTES_Record batch_;  // the window's batch as it was written
  std::string fileName_;
  char separator_ = ',';
  Transaction* posting_ = nullptr;  // the run's posting while the file is read
};

}  // namespace tolv::voucher_batch
