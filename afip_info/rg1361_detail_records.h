// The detail line of the RG 1361/2002 electronic duplicates (kDetailLine of
// Export:RG_1361_2002, "Detalle_AAAAMM.txt"): one line per item of a sales
// voucher, 16 columns, 189 characters. The builders that write the file are
// members of the procedure (export_rg1361.h); the line itself is made here
// from the record buffers, so it can be checked without a window.
//
// Pure functions, thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_info/export_rg1361.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/prod_unid_medidas.h"

namespace tolv::rg1361 {

// The detail line of one item (kDetailLine). The item's numbers are written
// as their absolute values as stored (no exchange rate). A number too wide
// for its column throws DecimalOverflow: the file must not get a field of "#".
std::string detailLine(const CBTES_Record& voucher, const CBTES_TIPOS_Record& type, const EMPRESAS_SUC_Record& branch,
                       const CBTES_ITEMS_Record& item, const PROD_UNID_MEDIDAS_Record& unit);

// The refusal of an item whose unit of measure has no AFIP code.
std::string missingUnitText(int32_t idTrans, std::string_view unit);

// The refusal of an item whose number does not fit its column (`why` says
// which value and how wide).
std::string itemTooWideText(int32_t idTrans, std::string_view product, std::string_view why);

}  // namespace tolv::rg1361
