// CBTES:DESCRIP, the voucher's description from its record buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/runtime/text.h"

namespace tolv {

namespace {

// The number zero-filled to `width` digits, after `out`; a negative one
// keeps its sign in front, a wider one all its digits. Written in place:
// every account movement a posting writes has a description.
void appendZeroFilled(std::string& out, int64_t value, size_t width) {
  char digits[20];
  size_t count = 0;
  uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) out += '-';
  if (count < width) out.append(width - count, '0');
  while (count > 0) out += digits[--count];
}

}  // namespace

std::string CBTES_DESCRIP() {
  const CBTES_Record& cbt = CBT;
  const std::string_view type = clipView(cbt.Id_Tipo_Cbte);
  std::string text;
  text.reserve(type.size() + 24);
  text.append(type);
  text += ' ';
  appendZeroFilled(text, cbt.Id_Sucursal, 4);
  text += '-';
  appendZeroFilled(text, cbt.Comprobante_Nro, 8);
  return text;
}

}  // namespace tolv
