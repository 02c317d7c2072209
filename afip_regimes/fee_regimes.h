// What the two fee-regime exports (prepaid health plans and private schools)
// share: the window part that chooses one voucher batch and a minimum
// amount, the holder's identity block of their fixed-width lines with the
// value forms of its fields, and the output file, written line by line
// through the data library's text file ARCHIVOASCII under a name relative to
// the current folder.
//
// The forms are pure and thread-safe; a value that its field cannot hold
// throws ValueRefused with the reason, so that a line never carries
// a number cut to its last digits. The window part and the file belong to
// one procedure call, on the calling thread, and use that thread's record
// buffers and ARCHIVOASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "afip_regimes/afip_regimes_common.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/dictionary/clientes.h"
#include "platform/runtime.h"

namespace tolv::regimes {

// ---------------------------------------------------------------- value forms

// "Zn" of a code the tax agency gives (a province, a document type, a
// relation, a voucher type): the code read as a whole number in two digits
// ("1", "01" and "001" are "01"). A code that is not a whole number (blank,
// letters, a fraction, a sign) is "00"; one above 99 is refused, since its
// field has two digits and a shorter number would be another code.
std::string codeForm(std::string_view code, std::string_view what);

// The code form as a record's field form: the field's words name the code.
std::string codeField(std::string_view code, const RecordField& field);

// A number as its digits, without sign or separators ("0" for zero): a
// document number or a door number as the files show them, never refused.
std::string unsignedDigits(const Decimal& number);
std::string unsignedDigits(int64_t number);

// An amount split into its whole part in `integerDigits` digits and its
// cents in two ("1234.5" in 9 is "000001234" and "50"). The cents are cut,
// never rounded. A negative amount, or a whole part too wide, is refused.
struct AmountParts {
  std::string whole;
  std::string cents;
};
AmountParts amountParts(const Decimal& amount, int integerDigits, std::string_view what);
// The two parts as field forms of the amount's text: the whole part in the
// field's width and the two cents.
std::string wholePartField(std::string_view amount, const RecordField& field);
std::string centsPartField(std::string_view amount, const RecordField& field);

// The amount in cents in `width` digits: the whole part of amount x 100
// (5.25 in 10 is "0000000525"). A negative amount or one too wide is refused.
std::string centsForm(const Decimal& amount, int width, std::string_view what);
std::string centsField(std::string_view amount, const RecordField& field);

// ---------------------------------------------------------------- the holder's identity

// The fields after the line's record type that both files begin with
// (positions 2 to 152): document type code, document number, name, street,
// door number, address complement, four empty 5-character fields, postal
// code and locality.
inline constexpr size_t kIdentityFields = 9;
inline constexpr size_t kIdentityLength = 151;
inline constexpr std::array<RecordField, kIdentityFields> kIdentity{{
    {2, Align::Left, codeField, "El código del tipo de documento"},
    {20, Align::Left, field::cut, "El número de documento"},
    {30, Align::Left, field::cut, "La razón social"},
    {30, Align::Left, field::cut, "La dirección"},
    {6, Align::Left, field::cut, "El número de puerta"},
    {5, Align::Left, field::cut, "El complemento de la dirección"},
    blanks(20),
    {8, Align::Left, field::cut, "El código postal"},
    {30, Align::Left, field::cut, "La localidad"},
}};
inline constexpr RecordLayout<kIdentityFields> kIdentityLine = layoutOf(kIdentityLength, kIdentity);
inline constexpr size_t kIdentityValues = kIdentityLine.valueCount();

// The identity block's values of a client (its CLIENTES record) and its
// document type's code, in the order of kIdentity's fields that take one.
std::array<std::string, kIdentityValues> identityValues(const CLIENTES_Record& client, std::string_view docTypeCode);

// ---------------------------------------------------------------- reads by key

// Each read clears the record buffer and sets the key first, so that a row
// that is not there leaves blanks and zeros, never the previous row's values.
// True when the row was found.
bool readClient(int32_t id);    // CLIENTES (CLI)
bool readClient2(int32_t id);   // CLIENTES2 (CLI2)
bool readDocumentType(int16_t id);
bool readRelation(int16_t id);
bool readProvince(int16_t country, std::string_view province);  // by PROV:PORPAIS_ID
bool readPromoter(int16_t id);
bool readVoucherType(std::string_view id);
bool readBatch(std::string_view lote);

// ---------------------------------------------------------------- the output file

// One output file of a run, through ARCHIVOASCII: an old file of the name is
// removed first, so that the lines never follow an earlier run's; lines are
// added one by one; closing writes the last of them. A run that cannot finish
// discards its files, so that no incomplete file is left to be presented.
class FeeFile {
 public:
  explicit FeeFile(std::string name) : name_(std::move(name)) {}
  ~FeeFile();
  FeeFile(const FeeFile&) = delete;
  FeeFile& operator=(const FeeFile&) = delete;

  const std::string& name() const { return name_; }
  // Sets GLO:ARCHIVOASCII to the name, removes the old file and opens a new
  // one. False when the old file stays or the new one cannot be opened;
  // failureText() then says why.
  bool create();
  // Adds the line as one record; false when the file refused it.
  bool add(std::string_view line);
  // Closes the file; false when the last lines did not reach it.
  bool close();
  // Closes the file if it is open and removes it.
  void discard();
  const std::string& failureText() const { return failure_; }

 private:
  std::string name_;
  bool open_ = false;
  std::string failure_;
};

// ---------------------------------------------------------------- the window

// A progress window that exports the vouchers of one batch whose total
// reaches a minimum: the batch entry Loc:Lote with its lookup button and the
// batch picker (picker 1), and the minimum Loc:Importe, remembered per user.
// The chosen batch's record stays in CBTL:RECORD for the run.
class FeeBatchExport : public ProgressProcedure {
 public:
  FeeBatchExport(std::string_view procedureName, std::string_view windowDefinition);

  std::string Loc_Lote;          // STRING(20): blank at every call
  Decimal Loc_Importe{7, 2};     // the minimum total, remembered

  void ControlAccepted(int control) override;

  int BatchEntry = 0;    // ?Loc:Lote
  int LookupButton = 0;  // ?CallLookup

 protected:
  // The batch number as an SQL literal (quoted, quotes doubled) and the
  // minimum as a plain decimal number.
  std::string batchLiteral() const;
  std::string minimumLiteral() const;
  // Makes sure CBTL:RECORD holds the batch of Loc:Lote (the user may have
  // typed the number without leaving the entry); a batch that is not there
  // leaves the record cleared, with no date.
  void readChosenBatch();
  // The box of a failure that ends the run, and the run marked as failed.
  void failWith(const std::string& text, std::string_view caption = "Error");

 private:
  void lookUpTypedBatch();
  void pickBatch();
};

}  // namespace tolv::regimes
