// The record in which the Buenos Aires Province gross-income agency
// receives the withholdings an agent made: 47 characters, the party's CUIT
// with dashes, the date, the point of sale and number of the withholding,
// the amount withheld and the kind of operation (new, cancelled, changed).
// The last character is a blank when no kind was chosen; it is kept.
//
// Constants and pure functions, thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"

namespace tolv::ib::arba {

inline constexpr RecordLayout kWithholding{47, {
    {13, Align::Left, field::cuitWithDashes, "El CUIT del retenido"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {4, Align::Left, field::zeroFilled, "El punto de venta"},
    {8, Align::Left, field::zeroFilled, "El número de retención"},
    {11, Align::Left, field::commaAmount, "El importe retenido"},
    {1, Align::Left, nullptr, "El tipo de operación"},
}};

// The record of one withholding: the CUIT as stored, the date column
// (yyyy-mm-dd), the point of sale, the withholding's number, the amount and
// the operation ('A', 'B', 'M' or blank). ValueRefused when a value does not
// fit its field.
std::string withholdingLine(std::string_view cuit, std::string_view date, std::string_view pointOfSale,
                            std::string_view number, std::string_view amount, std::string_view operation);

}  // namespace tolv::ib::arba
