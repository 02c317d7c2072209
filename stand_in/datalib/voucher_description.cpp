// CBTES:DESCRIP, the voucher's description from its record buffer.
#include <string>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/runtime/text.h"

namespace tolv {

namespace {

// The number zero-filled to `width` digits; a negative one keeps its sign
// in front, a wider one all its digits.
std::string zeroFilled(int64_t value, size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string CBTES_DESCRIP() {
  return clip(CBT.Id_Tipo_Cbte) + " " + zeroFilled(CBT.Id_Sucursal, 4) + "-" + zeroFilled(CBT.Comprobante_Nro, 8);
}

}  // namespace tolv
