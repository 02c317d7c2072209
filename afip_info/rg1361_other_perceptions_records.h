// The perception line of the RG 1361/2002 registration (kPerceptionLine of
// Export:RG_1361_2002, "Otras_Percep_AAAAMM.txt"): one line per perception
// of a sales voucher, with the gross-income jurisdiction and amount or the
// municipal description; 8 columns, 96 characters. The builder that writes
// the file is a member of the procedure (export_rg1361.h); the line itself is
// made here from the record buffers, so it can be checked without a window.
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
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"

namespace tolv::rg1361 {

// Whether a perception line's type is written at all: only perceptions
// (Tipo "P"); withholdings and lines whose type was not found are not.
bool isPerception(const CBTES_RETEN_TIPOS_Record& kind);

// The perception line (kPerceptionLine). The amount is written as stored
// (no exchange rate), as its absolute value. A number too wide for its
// column throws DecimalOverflow.
std::string perceptionLine(const CBTES_Record& voucher, const CBTES_TIPOS_Record& type,
                           const EMPRESAS_SUC_Record& branch, const CBTES_RETEN_Record& line,
                           const CBTES_RETEN_TIPOS_Record& kind);

// The refusal of a perception whose type has no AFIP code.
std::string missingPerceptionCodeText(int32_t idTrans, std::string_view perceptionType);

// The refusal of a perception whose number does not fit its column.
std::string perceptionTooWideText(int32_t idTrans, std::string_view perceptionType, std::string_view why);

}  // namespace tolv::rg1361
