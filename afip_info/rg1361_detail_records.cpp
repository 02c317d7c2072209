// The detail file of the electronic duplicates (line type 6), one line per
// voucher item. Placeholder until the detail records are written here.
#include "afip_info/export_rg1361.h"

namespace tolv {

uint8_t ExportRG1361::DetailFileDriver() { return 0; }

uint8_t ExportRG1361::DetailRecords() { return 0; }

}  // namespace tolv
