// ImportarCbtesAFIP: the window that loads AFIP's download of received
// vouchers (a delimited text file the user chooses) into one new batch of
// purchase vouchers, posting each line after the header as the voucher
// posting does, then prints the batch report and closes.
//
// The whole file is one posting: the batch row and every voucher with its
// rows are written in one transaction that commits only after the last line,
// so a line that cannot be read (its file and line are named to the user),
// a row the database refuses, or a second import running at the same time
// never leaves half a batch. The window object is one per call, on the
// calling thread.
#pragma once

#include <cstdint>
#include <string>

#include "afip_regimes/afip_voucher_posting.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void ImportarCbtesAFIP();

// The procedure's window object (P46$WINDOW).
class ImportarCbtesAfip : public PlainProcedure {
 public:
  ImportarCbtesAfip();

  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t Kill() override;

  int16_t Loc_Id_Lote_Tipo = 0;
  std::string Loc_Pedido;         // STRING(50)
  std::string Loc_Id_Tipo_Reten;  // STRING(20)
  int16_t Loc_Id_Estado_Cbte = 0;
  int16_t Loc_Id_Cond_Pago = 0;
  std::string Loc_Id_Iva_RI;      // STRING(3)
  std::string Loc_Id_Iva_Monot;   // STRING(3)
  DayNumber Loc_Fecha_Imputacion = 0;
  std::string Loc_Id_Moneda_DOL;  // STRING(3)
  Decimal Loc_Tot{11, 2};         // records read after the header
  std::string Loc_Id_Tipo_Cbte;   // STRING(4): the voucher type of the last line

 private:
  // One entry that looks its value up in a table, with its lookup button.
  struct Lookup {
    int entry;
    int button;
    uint16_t entryPicker;
    uint16_t buttonPicker;
    bool (*isEmpty)(const ImportarCbtesAfip&);
    bool (*fetch)(ImportarCbtesAfip&);     // the entry's value into the key, fetched: found
    void (*putKey)(ImportarCbtesAfip&);    // the entry's value into the key
    void (*takeChoice)(ImportarCbtesAfip&);  // the picked row's id into the entry
  };
  static const Lookup kLookups[];

  void entryAccepted(const Lookup& lookup);
  void buttonAccepted(const Lookup& lookup);
  void import();
  bool readOptions(afip_import::PostingOptions& options);
  bool createBatch();
  // Reads the file into the batch inside `posting`; false (after telling the
  // user why) when the run must not be kept.
  bool readFile(Transaction& posting, const afip_import::PostingOptions& options);
  void badLine(long line, const std::string& problem);
  void refusedLine(long line, const std::string& failure);

  std::string idIva21_;           // STRING(20): the VAT-rate id for 21 %
  long lineCounter_ = 0;
  CBTES_LOTES_Record batch_;       // the run's batch as it will be written
};

}  // namespace tolv
