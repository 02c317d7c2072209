// The runtime's fixed-length string helpers (CLIP, SUB, alignment, NUMERIC)
// and its fixed-size integer assignments. Text is UTF-8; every width and
// position counts characters, never bytes. Pure and thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/decimal.h"

namespace tolv {

// Number of characters (code points) of a UTF-8 text.
size_t charLength(std::string_view text);
// Trailing blanks removed (the runtime's CLIP).
std::string clip(std::string_view text);
// The same, and the first `count` characters as SUB(text, 1, count) takes
// them (a character is a byte and the continuation bytes after it), as
// views of the text where it stands: for cutting a line without a copy.
std::string_view clipView(std::string_view text);
std::string_view headView(std::string_view text, size_t count);
// Leading blanks removed.
std::string trimLeft(std::string_view text);
// The text with every NUL shown as "<NUL>": a text that is shown or handed
// on as a C string is never cut at a NUL that came from a file.
std::string visibleNuls(std::string_view text);
// Why a line read from a file of code page 1252 is no text: "" when it holds
// no control character (a tab is text), otherwise "tiene un carácter de
// control (código N): no es un archivo de texto en la página de códigos 1252
// (¿está en UTF-16?)", as a file saved in UTF-16 has a NUL in every other byte.
std::string controlCharacterProblem(std::string_view line);
// The text between double quotes exactly as it stands, blanks kept: how a
// refusal shows a cell of an imported file, whose blanks may be the fault.
std::string quotedExactly(std::string_view text);
// Both.
std::string trim(std::string_view text);
std::string upper(std::string_view text);  // ASCII and Latin-1 letters
std::string lower(std::string_view text);
// Alignment in exactly `width` characters, cut or padded with blanks.
// left: leading blanks removed, padded/cut on the right. right: trailing
// blanks removed, padded on the left, cut keeping the leftmost characters.
// centre: both removed, centred (an odd blank goes to the right).
std::string alignLeft(std::string_view text, size_t width);
std::string alignRight(std::string_view text, size_t width);
std::string alignCentre(std::string_view text, size_t width);
// Exactly `width` characters: cut, or padded with blanks on the right,
// without touching leading blanks (a STRING(n) field's content).
std::string fit(std::string_view text, size_t width);
// 1-based substring of `length` characters (the runtime's SUB); positions
// outside the text give what is inside, possibly empty.
std::string sub(std::string_view text, long start, long length);
// The runtime's NUMERIC(): an optional sign, digits, at most one point,
// surrounding blanks allowed; an empty or blank text is not numeric.
bool isNumeric(std::string_view text);
// A text read as a number: the numeric value, or 0 when it is not numeric.
Decimal numberFromText(std::string_view text);
// Integer reads of a text (0 when not numeric; decimals cut).
int64_t longFromText(std::string_view text);

// Fixed-size integer assignment with the runtime's wrap-around.
uint8_t toByte(int64_t v);     // BYTE: 258 -> 2
int16_t toShort(int64_t v);    // SHORT
uint16_t toUShort(int64_t v);  // USHORT
int32_t toLong(int64_t v);     // LONG
uint32_t toULong(int64_t v);   // ULONG

}  // namespace tolv
