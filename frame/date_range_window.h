// The date-range window over GLO:FECHA_DESDE / GLO:FECHA_HASTA, edited in place.
#pragma once

namespace tolv {

void DateRangeWindow();

}  // namespace tolv
