// The information regime's value forms and document rules.
#include "afip_info/regime_forms.h"

#include <array>
#include <utility>

#include "frame/writer/fixed_forms.h"

namespace tolv::regime {

namespace {

// A number through a zero-filled picture. The picture fills its width with
// "#" when the value does not fit; a field like that would pass for data in
// the file, so it is refused instead.
// `shown` is the value as the user knows it, for the message.
// What a zero-filled picture ("N05", "n04") gives a whole, non-negative
// number that fits its width: the digits, zero-filled. False for any other
// value, which the picture itself then writes.
bool zeroFilledWhole(const Decimal& value, std::string_view picture, std::string& text) {
  if (picture.size() < 3 || (picture[0] != 'N' && picture[0] != 'n') || picture[1] != '0') return false;
  size_t width = 0;
  for (char c : picture.substr(2)) {
    if (c < '0' || c > '9') return false;
    width = width * 10 + static_cast<size_t>(c - '0');
  }
  if (width == 0 || width > 38 || value.isNegative()) return false;
  __int128 units = value.units();
  for (int s = value.scale(); s > 0; --s) {
    if (units % 10 != 0) return false;  // a fraction: the picture rounds it
    units /= 10;
  }
  text.assign(width, '0');
  for (size_t at = width; units != 0; units /= 10) {
    if (at == 0) return false;
    text[--at] = static_cast<char>('0' + static_cast<int>(units % 10));
  }
  return true;
}

std::string checkedForm(const Decimal& value, std::string_view picture, std::string_view what,
                        const Decimal& shown) {
  std::string text;
  if (zeroFilledWhole(value, picture, text)) return text;
  text = format(value, picture);
  if (text.find('#') != std::string::npos)
    throw DecimalOverflow(std::string(what) + " " + shown.toShortString() + " no cabe en los " +
                          std::to_string(text.size()) + " caracteres de su campo");
  return text;
}
std::string checkedForm(const Decimal& value, std::string_view picture, std::string_view what) {
  return checkedForm(value, picture, what, value);
}

bool oneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes)
    if (code == c) return true;
  return false;
}

const Decimal kCuitFloor(int64_t{10000000000});  // an 11-digit CUIT and above

}  // namespace

std::string amountForm(const Decimal& amount, const Decimal& exchangeRate) {
  // In pesos the amount times the rate is the amount itself: no product.
  if (exchangeRate == Decimal(1)) return centsWithSign(amount, 15, "el importe");
  return centsWithSign(amount * exchangeRate, 15, "el importe");
}

Decimal amountOfSignedForm(std::string_view form) { return numberFromText(form) / Decimal(100); }

std::string typeCode(std::string_view afipTypeCode) {
  return checkedForm(Decimal(longFromText(afipTypeCode)), "N03", "el código de comprobante");
}

std::string pointOfSaleForm(int64_t number) { return checkedForm(Decimal(number), "N05", "el punto de venta"); }

std::string voucherNumberForm(int64_t number) {
  return checkedForm(Decimal(number), "N020", "el número de comprobante");
}

std::string rateKey(const Decimal& rate) { return checkedForm(rate * Decimal(100), "n04", "la alícuota", rate); }

std::optional<std::string> afipRateCode(std::string_view key) {
  static const std::array<std::pair<std::string_view, std::string_view>, 6> kCodes = {{
      {"0000", "0003"},
      {"1050", "0004"},
      {"2100", "0005"},
      {"2700", "0006"},
      {"0500", "0008"},
      {"0250", "0009"},
  }};
  for (const auto& [rate, code] : kCodes)
    if (key == rate) return std::string(code);
  return std::nullopt;
}

bool salesWithoutDueDate(std::string_view code) {
  return oneOf(code, {"082", "019", "201", "202", "203", "206", "207", "208", "211", "212", "213"});
}

bool purchaseWithoutNonTaxed(std::string_view code) {
  return oneOf(code, {"006", "007", "008", "011", "012", "013", "015"});
}

bool purchaseWithZeroVatLine(std::string_view code) { return oneOf(code, {"001", "002", "003"}); }

Decimal documentValue(std::string_view cuit) { return numberFromText(clip(cuit)); }

std::string documentNumberForm(std::string_view cuit) {
  // A text of digits alone, as CUITs are kept, is its own number zero-filled.
  if (!cuit.empty() && cuit.size() <= 20 && cuit.find_first_not_of("0123456789") == std::string_view::npos) {
    std::string text(20 - cuit.size(), '0');
    text += cuit;
    return text;
  }
  if (!isNumeric(cuit)) return std::string(20, '0');
  return checkedForm(numberFromText(cuit), "N020", "el número de documento");
}

Document salesDocument(std::string_view typeCode, std::string_view vatCode, std::string_view cuit,
                       const Decimal& total, const Decimal& clientDocument) {
  return salesDocument(typeCode, vatCode, cuit, total, [&clientDocument] { return clientDocument; });
}

Document salesDocument(std::string_view typeCode, std::string_view vatCode, std::string_view cuit,
                       const Decimal& total, const std::function<Decimal()>& clientDocument) {
  Document d{std::string(vatCode), std::string(cuit)};
  if (oneOf(typeCode, {"081", "082", "083"})) d.code = "99";
  if (oneOf(typeCode, {"006", "007", "008"}) && documentValue(d.cuit) < kCuitFloor) {
    if (total > Decimal(1000)) {
      d.code = "96";
      if (documentValue(d.cuit) < Decimal(10000)) {
        const Decimal client = clientDocument();
        if (client > Decimal(10)) d.cuit = client.integral().toString();
      }
      if (documentValue(d.cuit).isZero()) d.cuit = "1";
    } else {
      d.code = "99";
    }
  }
  return d;
}

std::string purchaseCuit(std::string_view voucherCuit, int32_t supplierId, std::string_view supplierCuit) {
  if (documentValue(voucherCuit) < Decimal(10000000) && supplierId > 1) return std::string(supplierCuit);
  return std::string(voucherCuit);
}

Document purchaseDocument(std::string_view typeCode, std::string_view vatCode, std::string_view cuit,
                          const Decimal& total) {
  Document d{std::string(vatCode), std::string(cuit)};
  if (oneOf(typeCode, {"006", "007", "008"}) && documentValue(d.cuit) < kCuitFloor)
    d.code = total > Decimal(1000) ? "96" : "99";
  return d;
}

}  // namespace tolv::regime
