// Import:PagosRio: the window P34$WINDOW, the reading of the payments file
// and the writing of the cheque numbers.
#include "generic_data/import_pagos_rio.h"

#include <cstdint>
#include <optional>

#include "frame/lifetime/debug_trace.h"
#include "frame/skeleton/window_steps.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {

namespace {

// The window's controls.
constexpr int kLookupFile = 3;
constexpr int kList = 4;
constexpr int kLeer = 5;
constexpr int kProcesar = 6;
constexpr int kClose = 7;

// A whole number that fits 64 bits (blanks around it and leading zeros
// allowed, blank reads as 0), or -1 for anything else.
int64_t wholeOrNone(std::string_view text) {
  const std::string t = trim(text);
  int64_t value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return -1;
    const int digit = c - '0';
    // Tests before multiplying, so that value * 10 + digit cannot overflow. For a last digit 7 the
    // highest value let through is 922337203685477580, which gives exactly INT64_MAX; for an 8 it
    // is 922337203685477579.
    if (value > (INT64_MAX - digit) / 10) return -1;
    value = value * 10 + digit;
  }
  return value;
}

// A date written yyyymmdd; 0 when the field holds none.
DayNumber dateOf(std::string_view text) {
  const std::string t = trim(text);
  // The length and digit tests come first so that each std::stoi below gets digits only and cannot
  // throw.
  if (t.size() != 8 || wholeOrNone(t) < 0) return 0;
  const int year = std::stoi(t.substr(0, 4));
  const int month = std::stoi(t.substr(4, 2));
  const int day = std::stoi(t.substr(6, 2));
  // An impossible day such as 20240230 gives 0, as a blank field does. The two calls take their
  // arguments in different orders: year first for the check, month first for makeDate.
  return isValidDate(year, month, day) ? makeDate(month, day, year) : 0;
}

std::string shown(const std::string& formatted) { return trim(formatted); }

}  // namespace

namespace pagos_rio {

PaymentCentreEntry readLine(std::string_view record) {
  PaymentCentreEntry entry;
  entry.supplier = wholeOrNone(sub(record, 2, 15));
  entry.idTrans = wholeOrNone(sub(record, 17, 19));
  entry.voucher = clip(sub(record, 38, 15));
  entry.issued = dateOf(sub(record, 57, 8));
  entry.paid = dateOf(sub(record, 65, 8));
  entry.instrument = clip(sub(record, 107, 20));
  entry.cheque = clip(sub(record, 138, 8));
  entry.status = clip(sub(record, 149, 30));
  // Set last, with the fields already read, so that a refused line still shows its values in the
  // list. The text also keeps ReadPaymentsFile from calling check on it.
  if (sub(record, 1, 1) != "R") entry.error = "El registro debe comenzar con la letra \"R\".";
  return entry;
}

std::string listRow(const PaymentCentreEntry& e) {
  return e.error + "|" + shown(format(e.supplier, "n-14")) + "|" + shown(format(e.idTrans, "n-14")) + "|" +
         e.voucher + "|" + shown(format(int64_t{e.issued}, "d6")) + "|" + shown(format(int64_t{e.paid}, "d6")) +
         "|" + e.instrument + "|" + e.cheque + "|" + e.status;
}

}  // namespace pagos_rio

ImportPagosRio::ImportPagosRio() : PlainProcedure("Import:PagosRio", "P34$WINDOW") {
  bind("Loc:Archivo", VarRef::text(Loc_Archivo, 254));
  remember("Loc:Archivo", VarRef::text(Loc_Archivo, 254));
  CloseButton = kClose;
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA});
}

void ImportPagosRio::InitOwnControls() {
  applyBrowseRowHeight(window(), kList);
  window().control(kList).color = kListShade;
}

void ImportPagosRio::ControlAccepted(int control) {
  if (control == kLookupFile) chooseFile();
  if (control == kLeer) {
    Update();
    ReadPaymentsFile();
  }
  if (control == kProcesar) {
    Update();
    ApplyChequeNumbers();
  }
}

void ImportPagosRio::chooseFile() {
  Update();
  std::optional<std::string> chosen = fileDialog(
      FileDialog{"Elegir el archivo a importar", "Archivos de Texto|*.txt|Todos los Archivos|*.*", "%SYSTEMDRIVE%"});
  // A dialog that gives no file leaves the earlier choice in place.
  if (chosen) Loc_Archivo = sub(*chosen, 1, 254);
  Reset(true);
}

void ImportPagosRio::ReadPaymentsFile() {
  // Emptied before the file is looked for, so that a failed read leaves nothing of an earlier file
  // for ApplyChequeNumbers to write.
  Payments.clear();
  showList();
  GLO_ARCHIVOASCII = sub(clip(Loc_Archivo), 1, 300);
  // The text file would make a missing file as an empty one.
  if (clip(Loc_Archivo).empty() || !fileExists(GLO_ARCHIVOASCII)) {
    message("No se encontró el archivo de pagos.|Archivo: " + clip(Loc_Archivo), "Error", MessageIcon::Exclamation);
    return;
  }
  ACCESS_ARCHIVOASCII.Close();
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    message("No se pudo abrir el archivo de pagos.|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText(), "Error",
            MessageIcon::Exclamation);
    return;
  }
  ACCESS_ARCHIVOASCII.Set();
  long lineNumber = 0;
  int rc = 0;
  while ((rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    ++lineNumber;
    // Lines that begin with "T" are counted for the error message but not listed; any other line
    // without "R" is listed with its error.
    if (sub(ARC.RECORD, 1, 1) == "T") continue;
    PaymentCentreEntry entry = pagos_rio::readLine(ARC.RECORD);
    // The database is asked only about lines that readLine accepted; an error found there is kept
    // as it is.
    if (entry.error.empty()) entry.error = check(entry);
    Payments.push_back(std::move(entry));
    showList();
  }
  ACCESS_ARCHIVOASCII.Close();
  // A failed read ends the loop just as the end of the file does, so only the end-of-file code
  // lets the list stand.
  if (rc != kErrRecordNotAvailable) {
    // Half a file is not offered for "Procesar".
    const std::string reason = dataFailureText();
    Payments.clear();
    showList();
    message("No se pudo leer el archivo de pagos después de la línea " + std::to_string(lineNumber) + ".|Archivo: " +
                GLO_ARCHIVOASCII + "|" + reason,
            "Error", MessageIcon::Exclamation);
  }
}

std::string ImportPagosRio::check(const PaymentCentreEntry& entry) {
  // An id no voucher column can hold names no voucher.
  if (entry.idTrans <= 0 || entry.idTrans > 2147483647) return "Transacción no econtrada.";
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = static_cast<int32_t>(entry.idTrans);
  // Looks the voucher up by the id just placed in the record buffer; the supplier compared below
  // comes from the row this loads.
  if (ACCESS_CBTES.Fetch(CBTES_Record::PORCOD) != 0) return "Transacción no econtrada.";
  // Compared at 64 bits: narrowing the file's code first would make 4294967297 look like supplier
  // 1.
  if (entry.supplier < 0 || int64_t{CBT.Id_Proveedor} != entry.supplier) return "Cod. de Proveedor Diferente.";
  const std::string statement = "SELECT Id_Valor FROM Valores_Mov WHERE Id_Trans = " + sqlNumber(entry.idTrans);
  // Cut to the 100 characters that the entry's error is declared to hold.
  if (XRESP(statement) != 0) return sub("Error en: " + statement, 1, 100);
  const std::string value = clip(XR.C1);
  if (value.empty() || value == "0") return "No se encontro un valor para el cbte.";
  return {};
}

void ImportPagosRio::showList() {
  std::vector<std::string> rows;
  rows.reserve(Payments.size());
  for (const PaymentCentreEntry& entry : Payments) rows.push_back(pagos_rio::listRow(entry));
  window().setRows(kList, std::move(rows));
  Reset(false);
}

void ImportPagosRio::ApplyChequeNumbers() {
  // good counts each payment without an error, and the other two count parts of it: with 10 good
  // payments, 2 without a valid number and 1 rejected, the end box says 3 of 10.
  long good = 0;
  long withoutCheque = 0;
  long failed = 0;
  std::string firstFailure;
  for (const PaymentCentreEntry& entry : Payments) {
    if (!entry.error.empty()) continue;
    ++good;
    // The cheque number enters the statement as a bound number: a field
    // holding letters (or nothing) changes no value.
    const int64_t cheque = wholeOrNone(entry.cheque);
    // The empty test stands apart because wholeOrNone reads a blank as 0, which would otherwise be
    // written as a cheque number.
    if (clip(entry.cheque).empty() || cheque < 0 || cheque > 2147483647) {
      ++withoutCheque;
      continue;
    }
    // A voucher with several values gets the same number in all of them. A rejected statement does
    // not end the loop, so the later payments are still tried.
    if (SQL.EXEC("UPDATE Valores SET Valor_Nro = ? WHERE Id_Valor IN (SELECT DISTINCT(Id_Valor) FROM Valores_Mov "
                 "WHERE Id_Trans = ?)",
                 {db::Value(cheque), db::Value(entry.idTrans)}) != 0) {
      ++failed;
      if (firstFailure.empty())
        firstFailure = "Transacción " + std::to_string(entry.idTrans) + ": " + SQL.LastError().engineMessage;
    }
  }
  if (failed == 0 && withoutCheque == 0) {
    message("Proceso Terminado Satisfactoriamente.", "Resultado", MessageIcon::Tick);
    return;
  }
  std::string text = "No se grabó el número de cheque de " + std::to_string(failed + withoutCheque) + " de " +
                     std::to_string(good) + (good == 1 ? " pago." : " pagos.");
  if (withoutCheque > 0)
    text += "|Sin un número de cheque válido: " + std::to_string(withoutCheque) + ".";
  if (failed > 0) text += "|Rechazados por la base de datos: " + std::to_string(failed) + ". " + firstFailure;
  message(text, "Error", MessageIcon::Exclamation);
}

void Import_PagosRio() { runProcedureWindow<ImportPagosRio>(); }

}  // namespace tolv
