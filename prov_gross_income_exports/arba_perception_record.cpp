// The ARBA perception record of a perceptions-statement row.
#include "prov_gross_income_exports/arba_perception_record.h"

#include <span>
#include <vector>

namespace tolv::ib::arba {

// Turns a perceptions row into one ARBA line: line() finds the voucher's kind from its AFIP code,
// negates the amounts when that kind is C or H, settles letter, date and point of sale, and hands
// the texts to the variant's layout, which does the forms and widths. The kind table therefore
// decides the sign too: 203 gives H or C and negated amounts, but a blank kind under PaperOnly,
// where the amounts keep their sign.
std::string voucherKind(std::string_view afipCode, Kinds kinds) {
  const std::string code = clip(afipCode);
  struct Kind {
    std::string_view codes[3];
    std::string_view kind;
  };
  static constexpr Kind kElectronic[] = {
      {{"01", "06", "51"}, "F"}, {{"02", "07", "52"}, "D"}, {{"03", "08", "53"}, "C"},
      {{"201", "206", ""}, "E"}, {{"202", "207", ""}, "I"}, {{"203", "208", ""}, "H"},
  };
  static constexpr Kind kAsPaper[] = {
      {{"01", "06", "51"}, "F"}, {{"02", "07", "52"}, "D"}, {{"03", "08", "53"}, "C"},
      {{"201", "206", ""}, "F"}, {{"202", "207", ""}, "D"}, {{"203", "208", ""}, "C"},
  };
  static constexpr Kind kPaper[] = {
      {{"01", "06", ""}, "F"}, {{"02", "07", ""}, "D"}, {{"03", "08", ""}, "C"},
  };
  const std::span<const Kind> table = kinds == Kinds::WithElectronicCredit ? std::span<const Kind>(kElectronic)
                                      : kinds == Kinds::ElectronicCreditAsPaper ? std::span<const Kind>(kAsPaper)
                                                                                 : std::span<const Kind>(kPaper);
  // The empty codes pad the shorter rows to three. Without the c.empty() test a blank AFIP code
  // would match the first of them and come out as E, or as F from the other two tables.
  for (const Kind& k : table)
    for (std::string_view c : k.codes)
      if (!c.empty() && c == code) return std::string(k.kind);
  // A code outside the table has no kind: the field is blank rather than
  // another line's letter.
  return "";
}

std::string pointOfSale(const PerceptionRow& row) {
  const int64_t own = wholeNumber(row.tipoSucursal, "El punto de venta");
  // The number is tested but the text is returned: a type's "0" gives way to the voucher's
  // sucursal.
  return own != 0 ? clip(row.tipoSucursal) : clip(row.sucursal);
}

std::string line(const PerceptionRow& row, Variant variant, std::string_view operation, const Fill& fill) {
  const std::string kind = voucherKind(row.tipoAfip, fill.kinds);
  const bool credit = kind == "C" || kind == "H";
  Decimal taxable = columnAmount(row.gravado[0], "El monto imponible") +
                    columnAmount(row.gravado[1], "El monto imponible") +
                    columnAmount(row.gravado[2], "El monto imponible") + columnAmount(row.exento, "El monto imponible");
  Decimal perceived = columnAmount(row.importe, "El importe percibido");
  if (credit) {
    taxable = -taxable;
    perceived = -perceived;
  }
  std::string letter = sub(clip(row.letra), 1, 1);
  if (letter == "M" && fill.letterMAsBlank) letter = " ";
  const std::string perceptionDate(fill.perceptionDate.empty() ? std::string_view(row.fecha) : fill.perceptionDate);
  // Values meet their fields by position, so these eight follow the order of kVoucherFields and
  // each variant appends its tail in the order of its layout.
  std::vector<std::string> values = {row.cuit,           perceptionDate, kind, letter, pointOfSale(row), row.comprobanteNro,
                                     taxable.toString(), perceived.toString()};
  switch (variant) {
    case Variant::WithoutOperation:
      return kWithoutOperation.line(values);
    case Variant::WithOperation:
      values.emplace_back(operation);
      return kWithOperation.line(values);
    case Variant::Fortnightly:
      values.push_back(row.fecha);
      values.emplace_back(operation);
      return kFortnightly.line(values);
  }
  return {};
}

}  // namespace tolv::ib::arba
