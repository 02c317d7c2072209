// The client-side rate-roll imports: the roll is read line by line in the
// library into a sorted list of CUITs with their perception and withholding
// rates (the roll list), and every client and supplier of the database whose
// CUIT the roll lists gets its rate under the type code chosen in the
// window, after the rows of the chosen codes were removed; a copy of each
// line goes to Ar_Padron_IIBB.
//
// An import is one unit: the removal, the copies and the rates are written
// in one transaction that commits only after the last supplier. A chosen
// code that is not a withholding or perception type, a roll that is missing
// or cannot be read, a roll without a single data line (empty, blank, a
// heading only, a file of another kind), a line that is not of the roll's
// layout (its file and line are named to the user), a row the database
// refuses or a walk that fails roll everything back, so the rates stay as
// they were, and the window stays open for another try.
//
// Each layout derives from ClientSideRateWindow and reads its line in
// readRollLine(); the steps are offered one by one for layouts that combine
// them differently. One window object per call, on the calling thread; the
// roll list is the window's and lives as long as it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "prov_rate_rolls/rate_roll_window.h"

namespace tolv {

// One line of a roll as its layout reads it.
struct RollLine {
  std::string cuit;         // the line's CUIT, as text
  int32_t percepcion = 0;   // the perception rate, in hundredths (150 is 1.50)
  int32_t retencion = 0;    // the withholding rate, in hundredths
  bool data = true;         // false for a blank line or the roll's heading, which list nobody
  bool listed = true;       // false for a line the roll's marks leave out (and for no data line)
  bool halved = false;      // the rate written is half the listed one
  int32_t coeficiente = 0;  // the coefficient, in hundred-thousandths (12340 is 0.12340)
};

// The two sides an import writes: the clients' perception rates and the
// suppliers' withholding rates.
enum class RateSide : uint8_t { Clients, Suppliers };

// The roll list: one entry per line, sorted once by CUIT and then searched.
// The key is the CUIT's first 13 characters without trailing blanks; an
// entry holds the rates as DECIMAL(7,2) hundredths, so that a roll of
// millions of lines stays small in memory. Where several lines carry the
// same CUIT the search finds the last of them in the file.
class RollList {
 public:
  static constexpr size_t kKeyLength = 13;

  // 32 bytes: a roll of millions of lines fits in a few tens of megabytes.
  struct Entry {
    std::array<char, kKeyLength> key{};  // the CUIT in code page 1252, one byte a character
    uint8_t length = 0;
    bool halved = false;
    int32_t percepcion = 0;
    int32_t retencion = 0;
    uint32_t order = 0;  // the line's place in the roll
    int32_t coeficiente = 0;
  };

  void clear();
  // Keeps only the lines of these CUITs (the parties a run can write), so
  // the list grows with the matched parties, not with the roll. want() each
  // CUIT, then keepWanted(); clear() lists every CUIT again.
  void want(std::string_view cuit);
  void keepWanted();
  // Throws std::bad_alloc when the list cannot take the entry; a CUIT that
  // is not wanted is not added.
  void add(std::string_view cuit, int32_t percepcion, int32_t retencion, int32_t coeficiente = 0,
           bool halved = false);
  void sort();
  // The entry of this CUIT (cut and compared as the key), or nullptr; the
  // list must be sorted.
  const Entry* find(std::string_view cuit) const;
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Wanted {
    std::array<char, kKeyLength> key{};
    uint8_t length = 0;
  };
  std::vector<Entry> entries_;
  std::vector<Wanted> wanted_;  // sorted by keepWanted()
  // A bit per hash of the wanted keys: most of a roll's lines are of no
  // party of the run, and a clear bit tells so without the search.
  std::vector<uint64_t> maybeWanted_;
  bool filtering_ = false;
};

// A rate in hundredths as the rate columns take it (1.50).
Decimal rateOf(int32_t hundredths);
// The same as a real, rateOf(hundredths).toDouble() without the decimal.
double rateReal(int32_t hundredths);
// The rate an entry gives a row: the listed one, or half of it (3.75 gives 1.875).
Decimal porcOf(int32_t hundredths, bool halved);
// A coefficient in hundred-thousandths as the coefficient columns take it.
Decimal coefficientOf(int32_t units);

// Why an import run stopped: the text of the box the user is shown.
class RollRunFailure : public std::runtime_error {
 public:
  explicit RollRunFailure(const std::string& text) : std::runtime_error(visibleNuls(text)), text_(text) {}
  // The whole text: what() would end at a NUL that a roll put in it.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The window of a client-side import: the common window with the run's
// progress fields (lines read, rows inserted and updated, the last client
// and supplier read) and the message line.
class ClientSideRateWindow : public RateRollWindow {
 public:
  explicit ClientSideRateWindow(const RateRollForm& form);

  int32_t Loc_Leidos = 0;      // lines read in the run
  int32_t Loc_Nuevos = 0;      // rate rows inserted
  int32_t Loc_Existentes = 0;  // rate rows updated
  RollList Roll;

 protected:
  // The layout: reads the line `record` (as the file holds it, not padded
  // to the record's size) into `line`. False, with `problem` saying what is wrong
  // ("tiene 3 columnas ..."), for a line that is not of the layout.
  virtual bool readRollLine(std::string_view record, long lineNumber, RollLine& line, std::string& problem) = 0;

  // "&Procesar": the seven steps, as one unit. Both codes blank: nothing.
  void Import() override;

  // The steps, for layouts that combine them in their own way. Each throws
  // RollRunFailure after the data library has told its own failure.
  // Opens the roll named by Loc:Archivo for reading; `endOfRecord` is the
  // text file's line end ("ENDOFRECORD=2,13,10").
  void openRoll(std::string_view endOfRecord = "ENDOFRECORD=2,13,10");
  // Refuses a non-blank code that CBTES_RETEN_TIPOS does not hold.
  void checkCode(const std::string& code);
  void closeRoll();
  // Deletes the rows of one code in a table ("Clientes_Reten").
  void deleteRows(std::string_view table, const std::string& code);
  // Reads every line into the roll list and, for each non-blank code, its
  // copy in Ar_Padron_IIBB; then sorts the list.
  void readRoll(bool copyLines = true);
  // Writes the rate of a client or supplier: updates the row of that id
  // and code when there is one, inserts it otherwise.
  void writeClientRate(int32_t client, const std::string& code, int32_t hundredths);
  void writeSupplierRate(int32_t supplier, const std::string& code, int32_t hundredths);
  // The walks over every client and every supplier. `writeZero`: a listed
  // rate of 0 is written too (otherwise it writes nothing).
  void applyToClients(const std::string& code, bool writeZero = false);
  void applyToSuppliers(const std::string& code, bool writeZero = false);
  // What a listed party with an id gets: by default its listed rate, when
  // that is not 0 or `writeZero`.
  virtual void applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry& entry,
                          bool writeZero);
  // The roll list's key for a party's stored CUIT (trailing blanks removed);
  // "" matches nobody. By default the CUIT itself, compared as text.
  virtual std::string partyKey(const std::string& cuit) const { return cuit; }
  // Writes the row of a party and code: `fill` sets its rate columns on the
  // row found (exists) or on a new one.
  void writeRateRow(RateSide side, int32_t id, const std::string& code,
                    const std::function<void(Decimal& porc, Decimal& coeficiente, bool exists)>& fill);
  // Deletes the row of a party and code; counted as updated whether it existed or not.
  void deleteRateRow(RateSide side, int32_t id, const std::string& code);
  // Whether the import keeps a copy of the roll in Ar_Padron_IIBB (and so
  // replaces the copy of the chosen codes).
  bool CopiesRoll = true;
  // Whether the rows of the chosen codes are removed before the roll is applied.
  bool FullReplace = true;
  // Whether the window closes after the end box, and the box's icon.
  bool ClosesAtEnd = true;
  MessageIcon EndIcon = MessageIcon::None;
  // The steps inside the run's transaction, after the codes were checked:
  // by default open the roll, the full replace, read it, the clients, the
  // suppliers. A layout that combines them its own way gives its own.
  virtual void runSteps(const std::string& perception, const std::string& withholding);
  // Called once the roll is read and closed, before the list is sorted.
  virtual void rollRead() {}
  // The box of a failed run; the window stays open.
  void showFailure(const std::string& text);

  // The roll's name as the messages give it.
  std::string rollName() const { return clip(Loc_Archivo); }

 private:
  struct Side;
  Side clientSide();
  Side supplierSide();
  void applyToSide(const Side& side, const std::string& code, bool writeZero);
  void wantParties(std::string_view statement);
  [[noreturn]] void failWrite(const std::string& what);
  bool rollOpen_ = false;
};

}  // namespace tolv
