// The other-perceptions file of the registration (line type 5), one line per
// perception of each sales voucher. Placeholder until the records are
// written here.
#include "afip_info/export_rg1361.h"

namespace tolv {

uint8_t ExportRG1361::OtherPerceptionRecords() { return 0; }

}  // namespace tolv
