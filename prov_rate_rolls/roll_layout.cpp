// The one reader of every rate-roll layout.
#include "prov_rate_rolls/roll_layout.h"

#include <optional>

#include "platform/runtime/text.h"
#include "prov_rate_rolls/prov_rate_rolls_common.h"

namespace tolv {

namespace {

// The text of a field; a field the line does not reach reads as blanks (a
// position) or as an empty text (a cell).
std::string_view fieldText(const RollLayout& layout, std::string_view line, const std::vector<std::string>& cells,
                           RollField at) {
  if (!at.used()) return {};
  if (layout.cells) {
    size_t n = static_cast<size_t>(at.from);
    return n <= cells.size() ? std::string_view(cells[n - 1]) : std::string_view();
  }
  size_t from = static_cast<size_t>(at.from) - 1;
  size_t to = static_cast<size_t>(at.to == 0 ? at.from : at.to);
  if (from >= line.size()) return {};
  return line.substr(from, std::min(to, line.size()) - from);
}

std::string where(const RollLayout& layout, RollField at) {
  if (layout.cells) return "columna " + std::to_string(at.from);
  if (at.to == 0 || at.to == at.from) return "posición " + std::to_string(at.from);
  return "posiciones " + std::to_string(at.from) + " a " + std::to_string(at.to);
}

// A CUIT as a roll writes it: digits, with or without dashes and blanks.
bool writtenAsCuit(std::string_view text, bool number) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == ' ' || (!number && c == '-')) {
      continue;
    } else {
      return false;
    }
  }
  return digit;
}

char charAt(std::string_view line, int position) {
  size_t at = static_cast<size_t>(position) - 1;
  return at < line.size() ? line[at] : ' ';
}

std::optional<int32_t> readValue(const RollLayout& layout, std::string_view line,
                                 const std::vector<std::string>& cells, const RollValue& value) {
  switch (value.form) {
    case RollValueForm::None:
      return 0;
    case RollValueForm::Number:
      return readRollRate(fieldText(layout, line, cells, value.at));
    case RollValueForm::DigitDecimals: {
      // The separator may be any character: the digit, a point and the two decimals.
      std::string text{charAt(line, value.at.from), '.', charAt(line, value.at.from + 2),
                       charAt(line, value.at.from + 3)};
      if (text == " .  ") return 0;
      for (size_t i : {0u, 2u, 3u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
      return readRollRate(text);
    }
  }
  return std::nullopt;
}

bool skipped(const RollLayout& layout, std::string_view line, const std::vector<std::string>& cells) {
  for (const RollSkip& skip : layout.skips) {
    if (!skip.at.used()) continue;
    std::string text(clipView(fieldText(layout, line, cells, skip.at)));
    if (skip.anyCase) text = upper(text);
    for (std::string_view value : skip.values)
      if (!value.empty() && text == value) return true;
  }
  return false;
}

}  // namespace

void RollCells::split(std::string_view line, bool quotes) {
  cells_.clear();
  // Most lines: every cell is a stretch of the line between two ';', found
  // in one pass over the line (a search per cell costs more on cells this short).
  const char* text = line.data();
  bool quoted = false;
  size_t from = 0;
  for (size_t at = 0; at < line.size(); ++at) {
    if (text[at] == ';') {
      cells_.emplace_back(text + from, at - from);
      from = at + 1;
    } else if (text[at] == '"') {
      quoted = true;
      break;
    }
  }
  if (!quoted) {
    cells_.emplace_back(text + from, line.size() - from);
    return;
  }
  cells_.clear();
  // The line without its '"' goes to text_, which never outgrows the line,
  // so the views taken of it stay where they point.
  text_.clear();
  text_.reserve(line.size());
  ends_.clear();
  bool inQuotes = false;
  for (char c : line) {
    if (c == '"') {
      // Dropped wherever it stands; with quotes it also opens or closes.
      if (quotes) inQuotes = !inQuotes;
    } else if (c == ';' && !inQuotes) {
      ends_.push_back(text_.size());
    } else {
      text_.push_back(c);
    }
  }
  ends_.push_back(text_.size());
  const std::string_view unquoted = text_;
  from = 0;
  for (size_t end : ends_) {
    cells_.push_back(unquoted.substr(from, end - from));
    from = end;
  }
}

void splitRollCells(std::string_view line, bool quotes, std::vector<std::string>& cells) {
  // The thread's own, so that a reader of millions of lines allocates once.
  thread_local RollCells split;
  split.split(line, quotes);
  cells.resize(split.size());
  for (size_t i = 0; i < split.size(); ++i) cells[i].assign(split[i]);
}

std::string cuitNumberKey(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  text = clipView(text.substr(begin));
  for (char c : text)
    if (c < '0' || c > '9') return {};
  size_t first = text.find_first_not_of('0');
  // DECIMAL(11,0): a CUIT has eleven digits.
  if (first == std::string_view::npos || text.size() - first > 11) return {};
  return std::string(text.substr(first));
}

std::optional<int32_t> readRollCoefficient(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return 0;
  text = clipView(text.substr(begin));
  int64_t whole = 0;
  int64_t decimals = 0;
  int decimalDigits = 0;
  bool mark = false;
  bool digit = false;
  bool roundUp = false;
  for (char c : text) {
    if (c == '.' || c == ',') {
      if (mark) return std::nullopt;
      mark = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digit = true;
    if (!mark) {
      whole = whole * 10 + (c - '0');
      if (whole > 9999) return std::nullopt;  // DECIMAL(9,5)
    } else {
      if (decimalDigits < 5) decimals = decimals * 10 + (c - '0');
      if (decimalDigits == 5) roundUp = c >= '5';
      ++decimalDigits;
    }
  }
  if (!digit) return std::nullopt;
  for (int i = std::min(decimalDigits, 5); i < 5; ++i) decimals *= 10;
  int64_t units = whole * 100000 + decimals + (roundUp ? 1 : 0);
  if (units > 999999999) return std::nullopt;
  return static_cast<int32_t>(units);
}

bool readLayoutLine(const RollLayout& layout, std::string_view record, bool firstLine,
                    std::vector<std::string>& cells, RollLine& line, std::string& problem) {
  std::string_view text = clipView(record);
  line = RollLine{};
  if (text.empty()) {
    // A blank line (the end of a file often has one) lists nobody.
    cells.clear();
    line.cuit = "0";
    line.data = false;
    line.listed = false;
    return true;
  }
  if (layout.cells) splitRollCells(text, layout.quotes, cells);
  std::string_view cuit = fieldText(layout, text, cells, layout.cuit);
  if (!writtenAsCuit(cuit, layout.cuitIsNumber)) {
    if (firstLine) {
      // The roll's heading names its columns and matches nobody.
      line.cuit = std::string(cuit);
      line.data = false;
      line.listed = false;
      return true;
    }
    problem = "el CUIT (" + where(layout, layout.cuit) + ") no es un número: " + quotedExactly(cuit);
    return false;
  }
  if (layout.cells) {
    const size_t used = cells.back().empty() ? cells.size() - 1 : cells.size();
    if (layout.leastCells > 0 && cells.size() < static_cast<size_t>(layout.leastCells)) {
      problem = "tiene " + std::to_string(cells.size()) + (cells.size() == 1 ? " columna" : " columnas") +
                " y las líneas del padrón tienen al menos " + std::to_string(layout.leastCells);
      return false;
    }
    if (layout.mostCells > 0 && used > static_cast<size_t>(layout.mostCells)) {
      problem = "tiene " + std::to_string(used) + " columnas y las líneas del padrón tienen a lo sumo " +
                std::to_string(layout.mostCells);
      return false;
    }
  }
  line.cuit = layout.cuitIsNumber ? cuitNumberKey(cuit) : std::string(cuit);
  if (layout.cuitIsNumber && line.cuit.empty()) line.listed = false;  // a CUIT of 0 lists nobody
  if (skipped(layout, text, cells)) line.listed = false;

  auto value = [&](const RollValue& v, const char* what, int32_t& into) {
    const std::optional<int32_t> read = readValue(layout, text, cells, v);
    problem = partyRateProblem(std::string(what) + " (" + where(layout, v.at) + ")", read,
                               quotedExactly(fieldText(layout, text, cells, v.at)));
    if (!problem.empty()) return false;
    into = *read;
    return true;
  };
  int32_t percepcion = 0;
  int32_t retencion = 0;
  // The mark makes both rates 0 whatever the rate positions hold.
  const bool zero = layout.zeroMark.used() && charAt(text, layout.zeroMark.from) == layout.zeroMarkChar;
  if (zero) {
  } else if (!value(layout.percepcion, "la alícuota de percepción", percepcion)) return false;
  if (zero) {
  } else if (layout.sameRate) {
    retencion = percepcion;
  } else if (!value(layout.retencion, "la alícuota de retención", retencion)) {
    return false;
  }
  if (layout.coeficiente.form != RollValueForm::None) {
    std::optional<int32_t> c = readRollCoefficient(fieldText(layout, text, cells, layout.coeficiente.at));
    if (!c) {
      problem = "el coeficiente (" + where(layout, layout.coeficiente.at) + ") no es un número: " +
                quotedExactly(fieldText(layout, text, cells, layout.coeficiente.at));
      return false;
    }
    line.coeficiente = *c;
  }
  if (layout.sideLetter.used()) {
    // One rate a line: the letter says whose it is.
    if (charAt(text, layout.sideLetter.from) == layout.sideChar) {
      retencion = 0;
    } else {
      retencion = percepcion;
      percepcion = 0;
    }
  }
  if (layout.wholeMark.used()) line.halved = fieldText(layout, text, cells, layout.wholeMark) != layout.wholeValue;
  line.percepcion = percepcion;
  line.retencion = retencion;
  return true;
}

}  // namespace tolv
