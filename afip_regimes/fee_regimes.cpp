// The batch window, holder block, value forms and output file shared by the
// prepaid-health and private-school fee exports.
#include "afip_regimes/fee_regimes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_promotores.h"
#include "platform/dictionary/clientes_relaciones.h"
#include "platform/dictionary/documentos_tipos.h"
#include "platform/dictionary/tab_provincias.h"
#include "platform/siblings.h"

namespace tolv::regimes {

// ---------------------------------------------------------------- value forms

std::string codeForm(std::string_view code, std::string_view what) {
  // Trimmed first, so that blanks around a code neither make it "00" nor count towards its width.
  const std::string t = trim(code);
  // Only digits make a code; a sign or a point is not part of one.
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return "00";
  // Leading zeros go before the width is checked, so "007" becomes "7" and then "07", while "100"
  // keeps three digits and is refused. For a code of zeros alone the search finds nothing; min
  // then turns npos into the text's length, the rest is empty and the padding below gives "00".
  const std::string digits = t.substr(std::min(t.find_first_not_of('0'), t.size()));
  if (digits.size() > 2)
    throw ValueRefused(std::string(what) + " \"" + t + "\" no cabe en los 2 dígitos de su campo");
  return std::string(2 - digits.size(), '0') + digits;
}

std::string codeField(std::string_view code, const RecordField& field) { return codeForm(code, field.what); }

// The decimals are dropped before the sign: -12.7 gives "12".
std::string unsignedDigits(const Decimal& number) { return number.integral().abs().toString(); }

std::string unsignedDigits(int64_t number) { return unsignedDigits(Decimal(number)); }

AmountParts amountParts(const Decimal& amount, int integerDigits, std::string_view what) {
  // Refused before the split, because a sign would take up a place among the zero-filled digits.
  if (amount.isNegative()) throw ValueRefused(std::string(what) + " " + amount.toString() + " es negativo");
  const Decimal whole = amount.integral();
  // The cents are what is left of the whole number of cents once the whole part is taken out: for
  // 1234.567 that is 123456 - 123400 = 56, so the third decimal never rounds up into the cents or
  // the whole part.
  const Decimal cents = (amount * Decimal(100)).integral() - whole * Decimal(100);
  std::string wholeDigits = whole.toString();
  if (wholeDigits.size() > static_cast<size_t>(integerDigits))
    throw ValueRefused(std::string(what) + " " + amount.toString() + " no cabe en " + std::to_string(integerDigits) +
                       " dígitos enteros");
  return {std::string(static_cast<size_t>(integerDigits) - wholeDigits.size(), '0') + wholeDigits,
          zeroFilled(cents.toInt64(), 2, what)};
}

std::string wholePartField(std::string_view amount, const RecordField& field) {
  return amountParts(amountOf(amount, field.what), field.width, field.what).whole;
}

// The field's own width is that of the cents, so it cannot limit the whole part; 20 digits is the
// limit used here instead.
std::string centsPartField(std::string_view amount, const RecordField& field) {
  return amountParts(amountOf(amount, field.what), 20, field.what).cents;
}

std::string centsForm(const Decimal& amount, int width, std::string_view what) {
  if (amount.isNegative()) throw ValueRefused(std::string(what) + " " + amount.toString() + " es negativo");
  // Multiplied before the decimals are cut, so that the two cents survive: 5.259 becomes 525.9,
  // then 525.
  const std::string digits = (amount * Decimal(100)).integral().toString();
  if (digits.size() > static_cast<size_t>(width))
    throw ValueRefused(std::string(what) + " " + amount.toString() + " no cabe en " + std::to_string(width) +
                       " dígitos");
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

std::string centsField(std::string_view amount, const RecordField& field) {
  return centsForm(amountOf(amount, field.what), field.width, field.what);
}

// ---------------------------------------------------------------- the holder's identity

std::array<std::string, kIdentityValues> identityValues(const CLIENTES_Record& client, std::string_view docTypeCode) {
  // The order must follow kIdentity, whose blank field takes no value; that is why there are 8
  // values for 9 fields. The document type's code goes in as it comes, since codeField gives it
  // its two digits.
  return {
      std::string(docTypeCode),     unsignedDigits(client.Doc_Nro),      client.Razon_Social,
      client.Direccion,             unsignedDigits(int64_t{client.Nro_Puerta}), client.Direccion_Compl,
      client.Cp,                    client.Localidad_Descrip,
  };
}

// ---------------------------------------------------------------- reads by key

bool readClient(int32_t id) {
  // The key is set after Clear, which would otherwise wipe it; the other reads below keep the same
  // order. Fetch returns 0 when it succeeds.
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = id;
  return ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) == 0;
}

// Uses a record buffer of its own, so a client already read into CLI stays there.
bool readClient2(int32_t id) {
  ACCESS_CLIENTES2.Clear();
  CLI2.Id_Cliente = id;
  return ACCESS_CLIENTES2.Fetch(CLIENTES_Record::PORID) == 0;
}

bool readDocumentType(int16_t id) {
  ACCESS_DOCUMENTOS_TIPOS.Clear();
  DOCTIP.Id_Doc_Tipo = id;
  return ACCESS_DOCUMENTOS_TIPOS.Fetch(DOCUMENTOS_TIPOS_Record::PORID) == 0;
}

bool readRelation(int16_t id) {
  ACCESS_CLIENTES_RELACIONES.Clear();
  CREL.Id_Cli_Relac = id;
  return ACCESS_CLIENTES_RELACIONES.Fetch(CLIENTES_RELACIONES_Record::PORID) == 0;
}

bool readProvince(int16_t country, std::string_view province) {
  // Both parts of the key must be set, since a province's code is looked up within its country.
  ACCESS_TAB_PROVINCIAS.Clear();
  PROV.Id_Pais = country;
  PROV.Id_Provincia = std::string(province);
  return ACCESS_TAB_PROVINCIAS.Fetch(TAB_PROVINCIAS_Record::PORPAIS_ID) == 0;
}

bool readPromoter(int16_t id) {
  ACCESS_CLIENTES_PROMOTORES.Clear();
  CLIPR.Id_Promotor = id;
  return ACCESS_CLIENTES_PROMOTORES.Fetch(CLIENTES_PROMOTORES_Record::PORID) == 0;
}

bool readVoucherType(std::string_view id) {
  ACCESS_CBTES_TIPOS.Clear();
  CBTT.Id_Tipo_Cbte = std::string(id);
  return ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) == 0;
}

bool readBatch(std::string_view lote) {
  // The buffer is cleared before `lote` is copied, so the caller must not pass a view of CBTL.Lote
  // itself.
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = clip(lote);
  return ACCESS_CBTES_LOTES.Fetch(CBTES_LOTES_Record::PORLOTE) == 0;
}

// ---------------------------------------------------------------- the output file

FeeFile::~FeeFile() {
  // Only closes: the file stays on disk unless discard() was called, and a failure to close is not
  // told. A caller that needs to know calls close() first.
  if (open_) ACCESS_ARCHIVOASCII.Close();
}

bool FeeFile::create() {
  // Set before the file is opened, because ARCHIVOASCII takes its file name from this variable.
  GLO_ARCHIVOASCII = name_;
  // The text file adds its lines at the end of what the file holds: an old
  // file left in place would put this run's lines after the last run's.
  if (int rc = removeFile(name_); rc != 0) {
    failure_ = "No se pudo eliminar el archivo " + name_ + ": " + std::strerror(rc) +
               "|Si tiene abierto el archivo por favor ciérrelo.";
    return false;
  }
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    failure_ = "No se pudo crear el archivo " + name_ + ".|" + dataFailureText();
    return false;
  }
  // Set only after Open succeeds, so that neither the destructor nor discard() closes a file that
  // was not opened here.
  open_ = true;
  return true;
}

bool FeeFile::add(std::string_view line) {
  ARC.RECORD = std::string(line);
  if (ACCESS_ARCHIVOASCII.Add() == 0) return true;
  // The file stays open after a refused line; the caller decides whether to discard it.
  failure_ = "No se pudo escribir en el archivo " + name_ + ".|" + dataFailureText();
  return false;
}

bool FeeFile::close() {
  if (!open_) return true;
  // Cleared before the attempt, so a close that fails is not tried again by the destructor. A
  // second call returns true without touching the file.
  open_ = false;
  if (ACCESS_ARCHIVOASCII.Close() == 0) return true;
  failure_ = "No se pudo escribir en el archivo " + name_ + ".|" + dataFailureText();
  return false;
}

void FeeFile::discard() {
  if (open_) {
    open_ = false;
    ACCESS_ARCHIVOASCII.Close();
  }
  // Runs whether or not the file was open, so a file that close() already finished is removed too.
  // An open one is closed first.
  removeFile(name_);
}

// ---------------------------------------------------------------- the window

FeeBatchExport::FeeBatchExport(std::string_view procedureName, std::string_view windowDefinition)
    : ProgressProcedure(procedureName, windowDefinition) {
  bind("Loc:Lote", VarRef::text(Loc_Lote, 20));
  bind("Loc:Importe", VarRef::decimal(Loc_Importe));
  remember("Loc:Importe", VarRef::decimal(Loc_Importe));
  BatchEntry = controlNamed("?Loc:Lote");
  LookupButton = controlNamed("?CallLookup");
  // The first picker added is number 1, the number that both Run calls below use.
  addPicker([] { CBTES_LOTES_ELEGIR(); });
}

void FeeBatchExport::ControlAccepted(int control) {
  // Both control numbers start at 0; without this test, an accept with no control would match one
  // that was left at 0.
  if (control == 0) return;
  if (control == BatchEntry) {
    lookUpTypedBatch();
  } else if (control == LookupButton) {
    Update();
    pickBatch();
  }
}

void FeeBatchExport::lookUpTypedBatch() {
  Window& w = window();
  const bool required = w.find(BatchEntry) && w.control(BatchEntry).required;
  // A blank number in an entry that is not required is accepted as it is, without a read or a
  // picker.
  if (trim(Loc_Lote).empty() && !required) return;
  if (!readBatch(Loc_Lote)) {
    // The picker starts from the number typed.
    CBTL.Lote = clip(Loc_Lote);
    if (Run(1, kSelectRecord) == kRequestCompleted) {
      Loc_Lote = CBTL.Lote;
    } else {
      // The user left the picker without choosing: the cursor goes back to the entry and the
      // number typed stays.
      w.select(BatchEntry);
      return;
    }
  }
  Reset(true);
}

void FeeBatchExport::pickBatch() {
  // The picker starts from the current number.
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = clip(Loc_Lote);
  if (Run(1, kSelectRecord) == kRequestCompleted) {
    Loc_Lote = CBTL.Lote;
  } else {
    // The picker works on the same CBTL buffer, so after a cancel the batch of Loc:Lote is read
    // again; otherwise the buffer could hold a batch other than the one shown.
    readBatch(Loc_Lote);
  }
  Reset(true);
}

std::string FeeBatchExport::batchLiteral() const { return sqlText(clip(Loc_Lote)); }

std::string FeeBatchExport::minimumLiteral() const { return Loc_Importe.toShortString(); }

void FeeBatchExport::readChosenBatch() { readBatch(Loc_Lote); }

void FeeBatchExport::failWith(const std::string& text, std::string_view caption) {
  // The box comes first, then the run is marked; the caller still has to return by itself.
  message(text, caption, MessageIcon::Exclamation);
  failRun();
}

}  // namespace tolv::regimes
