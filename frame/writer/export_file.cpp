// The export-file writer: builds each line from the current values of one
// line type's columns and appends it to the data library's text file.
#include "frame/writer/export_file.h"

#include <algorithm>
#include <array>

#include "frame/writer/record_layout.h"
#include "platform/datalib.h"

namespace tolv {
namespace {

// The limits of the record layouts the writer fills: a value is built in 1000
// characters, a line in the 2000 of ARC:RECORD; a line is marked truncated
// past 950 characters and cut at 998.
constexpr size_t kValueLength = 1000;
constexpr size_t kRecordLength = 2000;
constexpr size_t kTruncateAt = 950;
constexpr size_t kCutAt = 998;
constexpr std::string_view kTruncatedMark = "DATO TRUNCADO: ||";

constexpr std::string_view kDeleteFailedText =
    "Ocurrió un error al intentar eliminar el archivo de exportación.|"
    "Si tiene abierto el archivo por favor ciérrelo o guárdelo con otro nombre.";

// The first n characters (not bytes) of a text.
std::string head(std::string_view text, size_t n) { return sub(text, 1, static_cast<long>(n)); }

bool isSingleCharacter(std::string_view text) { return charLength(text) == 1; }

// The value aligned in exactly `width` characters. An alignment other than
// "R" or "C" is taken as left; no caller declares another.
std::string aligned(std::string_view value, size_t width, std::string_view alignment) {
  if (alignment == "R") return alignRight(value, width);
  if (alignment == "C") return alignCentre(value, width);
  return alignLeft(value, width);
}

// A line is built in one buffer and measured as it grows: each value is
// walked once to place it, never the line from its start for each column.
// The cuts below take characters exactly as the runtime's SUB does (a
// character is a byte and the continuation bytes after it) and the counts
// exactly as its LEN does (the bytes that are no continuation), so a line
// comes out as the runtime would build it also for a text that is not
// well-formed UTF-8.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first n characters of a text: how many bytes they take and how many
// characters LEN counts in them.
struct Cut {
  size_t bytes;
  size_t chars;
};
Cut headOf(std::string_view text, size_t n) {
  if (text.size() <= n) return {text.size(), charLength(text)};  // a character takes a byte at least
  size_t pos = 0, chars = 0;
  while (pos < text.size() && n > 0) {
    chars += !isContinuation(text[pos]);
    ++pos;
    while (pos < text.size() && isContinuation(text[pos])) ++pos;
    --n;
  }
  return {pos, chars};
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  return text.substr(b);
}

// The blanks that end the text after `from` (each one character).
size_t trailingBlanks(std::string_view text, size_t from) {
  size_t e = text.size();
  while (e > from && text[e - 1] == ' ') --e;
  return text.size() - e;
}

// The line cut to its first n characters; `count` is the characters it
// holds and stays so.
void cutTo(std::string& line, size_t& count, size_t n) {
  // SUB takes a continuation byte that opens the text as a character of
  // its own, which LEN does not count.
  const size_t characters = count + (!line.empty() && isContinuation(line[0]));
  if (characters <= n) return;
  const Cut cut = headOf(line, n);
  line.resize(cut.bytes);
  count = cut.chars;
}

// A value as it goes into the line, clipped, and the characters it holds.
struct Value {
  std::string_view text;
  size_t chars = 0;
};

// Appends the value aligned in `width` characters (cut, or padded with
// blanks), exactly as `aligned` gives it; the characters appended.
size_t appendAligned(std::string& line, const Value& value, size_t width, std::string_view alignment) {
  const bool right = alignment == "R", centre = alignment == "C";
  // The value is clipped already; left and centre drop its leading blanks.
  const std::string_view t = right ? value.text : withoutLeadingBlanks(value.text);
  const size_t n = value.chars - (value.text.size() - t.size());
  if (!right && !centre) {
    const size_t characters = n + (!t.empty() && isContinuation(t[0]));  // as SUB counts them
    const Cut cut = characters <= width ? Cut{t.size(), n} : headOf(t, width);
    line.append(t.substr(0, cut.bytes));
    if (cut.chars < width) line.append(width - cut.chars, ' ');
    return cut.chars < width ? width : cut.chars;
  }
  if (n >= width) {
    const Cut cut = headOf(t, width);
    line.append(t.substr(0, cut.bytes));
    return cut.chars;
  }
  const size_t blanks = width - n;
  const size_t before = right ? blanks : blanks / 2;  // centred: an odd blank goes to the right
  line.append(before, ' ');
  line.append(t);
  line.append(blanks - before, ' ');
  return width;
}

// What the values of a line are measured against, taken from the writer
// once for the line.
struct Delimiters {
  explicit Delimiters(const ExportFileClass& writer)
      : sep(writer.SEP),
        text(writer.SEPTEXT),
        replacement(writer.SEP == "|" ? "-" : "|"),
        sepReplaced(isSingleCharacter(writer.SEP)),
        textReplaced(isSingleCharacter(writer.SEPTEXT)),
        sepLength(charLength(writer.SEP)),
        numberLength(charLength(writer.SEPNUM)),
        textLength(charLength(writer.SEPTEXT)),
        dateLength(charLength(writer.SEPDATE)) {
    starts['\r'] = starts['\n'] = true;
    if (sepReplaced) starts[static_cast<unsigned char>(sep[0])] = true;
    if (textReplaced) starts[static_cast<unsigned char>(text[0])] = true;
  }

  std::string_view sep, text;
  std::string_view replacement;  // for the characters that would break the line's layout
  bool sepReplaced, textReplaced;
  std::array<bool, 256> starts{};  // the first bytes of the characters replaced
  size_t sepLength, numberLength, textLength, dateLength;
};

// The column's value as it goes into the line: a view of the variable's own
// text, or of `held` when it had to be made or changed.
Value columnValue(const ExportFileClass::Column& column, const Delimiters& d, std::string& held) {
  // A text is read where it stands; a number, date or time is made text.
  Value v;
  if (column.QFIELDP.kind() == VarRef::Kind::Text) {
    v.text = *static_cast<const std::string*>(column.QFIELDP.address());
  } else if (column.QFIELDP.bound()) {
    held = column.QFIELDP.toText();
    v.text = held;
  }
  if (v.text.size() > kValueLength) v.text = v.text.substr(0, headOf(v.text, kValueLength).bytes);
  v.text = clipView(v.text);

  // One walk counts the characters and sees whether a character that would
  // break the line's layout may be there; the usual value holds none and is
  // taken as it is.
  bool suspect = false;
  for (char c : v.text) {
    v.chars += !isContinuation(c);
    suspect |= d.starts[static_cast<unsigned char>(c)];
  }
  const auto holds = [&v](std::string_view what) { return v.text.find(what) != std::string_view::npos; };
  if (suspect &&
      (holds("\r") || holds("\n") || (d.sepReplaced && holds(d.sep)) || (d.textReplaced && holds(d.text)))) {
    if (v.text.data() == held.data())
      held.resize(v.text.size());  // a cut and clipped `held` keeps its start
    else
      held.assign(v.text);
    detail::replaceEvery(held, "\r", d.replacement);
    detail::replaceEvery(held, "\n", d.replacement);
    if (d.sepReplaced) detail::replaceEvery(held, d.sep, d.replacement);
    if (d.textReplaced) detail::replaceEvery(held, d.text, d.replacement);
    v.text = clipView(held);
    v.chars = charLength(v.text);
  }

  const bool number = column.QFIELDTYPE == "N", date = column.QFIELDTYPE == "D", time = column.QFIELDTYPE == "H";
  if ((number || date || time) && isNumeric(v.text)) {
    if (number) {
      held = format(numberFromText(v.text), column.QPICTURE.empty() ? std::string_view("N-20`4") : column.QPICTURE);
    } else {
      held = format(longFromText(v.text), date ? "d06" : "t4");
    }
    v.text = clipView(held);
    v.chars = charLength(v.text);
  }
  return v;
}

}  // namespace

ExportFileClass::~ExportFileClass() = default;

uint8_t ExportFileClass::Init(std::string_view fileName, std::string_view separator,
                              std::string_view qualifierN, std::string_view qualifierT,
                              std::string_view qualifierD, uint8_t deleteFirst, uint8_t withHeader) {
  INCHEADER = withHeader;
  FILENAME = clip(head(fileName, 300));
  CREATEFILE = deleteFirst;
  SEP = clip(head(separator, 10));
  SEPNUM = clip(head(qualifierN, 10));
  SEPTEXT = clip(head(qualifierT, 10));
  SEPDATE = clip(head(qualifierD, 10));

  // Only an ordinary file is deleted: a device or a pipe named as the
  // output is written to as it is.
  if (CREATEFILE == 1 && regularFileExists(FILENAME)) {
    // A file held open by another program cannot be removed; the user may
    // close it and retry, or go on with the old file in place.
    while (removeFileFn(FILENAME) != 0) {
      int answer = message(kDeleteFailedText, "Error", MessageIcon::Information, kButtonsRetryCancel, 1);
      if (answer != 1) break;
      if (!fileExists(FILENAME)) break;
    }
  }

  created_ = fileExists(FILENAME) || directoryExists(FILENAME) ? std::string() : FILENAME;
  GLO_ARCHIVOASCII = FILENAME;
  if (ACCESS_ARCHIVOASCII.Open() != 0) return 5;
  return static_cast<uint8_t>(ACCESS_ARCHIVOASCII.UseFile());
}

uint8_t ExportFileClass::AddColumn(VarRef variable, std::string_view title, uint16_t width,
                                   std::string_view type, std::string_view alignment,
                                   uint8_t lineType, std::string_view picture) {
  Column column;
  column.QFIELDP = variable;
  column.QFIELDNAME = clip(head(title, 100));
  column.QFIELDSIZE = width;
  column.QFIELDTYPE = head(type, 1);
  column.QFIELDJUSTIFICATION = head(alignment, 1);
  column.QGROUPFLAG = lineType;
  column.QTAG = 1;
  column.QPICTURE = std::string(picture);
  try {
    columns.push_back(std::move(column));
  } catch (const std::bad_alloc&) {
    return 8;  // the runtime's "not enough memory"
  }
  return 0;
}

std::string ExportFileClass::BuildLine(uint8_t lineType) const {
  std::string line;
  buildLine(lineType, line);
  return line;
}

void ExportFileClass::buildLine(uint8_t lineType, std::string& line) const {
  line.clear();
  std::string held;  // a value that is not the variable's own text as it stands
  size_t p = 0;      // characters of the line already placed
  size_t count = 0;  // characters `line` holds
  bool first = true;
  const Delimiters d(*this);
  const size_t sepLength = d.sepLength;

  for (const Column& column : columns) {
    if (column.QTAG != 1 || column.QGROUPFLAG != lineType) continue;
    // A column's qualifier by its type: "H" and any other has none (no
    // caller declares another).
    std::string_view q;
    size_t qLength = 0;
    if (column.QFIELDTYPE == "N") {
      q = SEPNUM, qLength = d.numberLength;
    } else if (column.QFIELDTYPE == "T") {
      q = SEPTEXT, qLength = d.textLength;
    } else if (column.QFIELDTYPE == "D") {
      q = SEPDATE, qLength = d.dateLength;
    }
    const Value v = columnValue(column, d, held);

    // The piece (qualifier, value, qualifier) goes after the separator
    // straight away; it is taken back when it does not fit.
    const size_t before = line.size();
    if (!first) line += SEP;
    const size_t pieceStart = line.size();
    line += q;
    size_t pieceChars = 0;   // characters of the piece
    size_t pieceLength = 0;  // the characters it places
    if (column.QFIELDSIZE != 0) {
      pieceChars = appendAligned(line, v, column.QFIELDSIZE, column.QFIELDJUSTIFICATION) + 2 * qLength;
      line += q;
      pieceLength = column.QFIELDSIZE + 2 * qLength;
    } else {
      // Without a width the piece loses its trailing blanks.
      line += v.text;
      line += q;
      const size_t blanks = trailingBlanks(line, pieceStart);
      line.resize(line.size() - blanks);
      pieceChars = v.chars + 2 * qLength - blanks;
      pieceLength = pieceChars;
    }

    if (first) {
      // The first column opens the line. Every later one is preceded by the
      // separator, also when this one is empty, so that a delimited line
      // always has one field per column.
      count = pieceChars;
      p = pieceLength;
      first = false;
    } else if (p + pieceChars - trailingBlanks(line, pieceStart) + 1 <= kTruncateAt) {
      count += sepLength + pieceChars;
      p += pieceLength + sepLength;
    } else {
      const size_t room = p < kTruncateAt ? kTruncateAt - p : 0;
      line.resize(before);
      cutTo(line, count, p);
      const Cut kept = headOf(v.text, room);
      line += SEP;
      line += SEPTEXT;
      line += kTruncatedMark;
      line += v.text.substr(0, kept.bytes);
      line += "||";
      line += SEPTEXT;
      count += sepLength + 2 * d.textLength + charLength(kTruncatedMark) + kept.chars + 2;
      p = count;
      break;
    }
  }

  cutTo(line, count, p);
  if (count - trailingBlanks(line, 0) > kCutAt) cutTo(line, count, kCutAt);
  cutTo(line, count, kRecordLength);
}

std::string ExportFileClass::BuildHeader(uint8_t lineType) const {
  std::string line;
  bool first = true;
  for (const Column& column : columns) {
    if (column.QTAG != 1 || column.QGROUPFLAG != lineType) continue;
    std::string title = column.QFIELDSIZE != 0
                            ? aligned(column.QFIELDNAME, column.QFIELDSIZE, column.QFIELDJUSTIFICATION)
                            : clip(column.QFIELDNAME);
    std::string piece = SEPTEXT + title + SEPTEXT;
    // As in the lines: one separator between every two titles, also after
    // an empty first title.
    if (first) {
      line = piece;
      first = false;
    } else {
      line = clip(line) + SEP + piece;
    }
  }
  return head(line, kRecordLength);
}

uint8_t ExportFileClass::append(std::string_view line) {
  ARC.RECORD.assign(line);
  return static_cast<uint8_t>(ACCESS_ARCHIVOASCII.Add());
}

uint8_t ExportFileClass::WriteHeader(uint8_t lineType) { return append(BuildHeader(lineType)); }

uint8_t ExportFileClass::WriteText(std::string_view line) { return append(line); }

uint8_t ExportFileClass::WriteRecord(uint8_t lineType, uint8_t, int) {
  if (INCHEADER == 1) {
    WriteHeader(lineType);
    INCHEADER = 0;
  }
  buildLine(lineType, line_);
  return append(line_);
}

uint8_t ExportFileClass::Flush() {
  if (!ACCESS_ARCHIVOASCII.IsOpen()) return 0;
  return static_cast<uint8_t>(ACCESS_ARCHIVOASCII.Flush());
}

uint8_t ExportFileClass::Kill() {
  columns.clear();
  columns.shrink_to_fit();
  return static_cast<uint8_t>(ACCESS_ARCHIVOASCII.Close());
}

bool ExportFileClass::Discardable() const {
  return !created_.empty() && created_ == FILENAME && regularFileExists(FILENAME);
}

bool ExportFileClass::Discard() {
  const bool discardable = Discardable();
  // The text file may be open more than once (the writer's Init and the
  // window's tables): every open is closed before the name is removed.
  Kill();
  while (ACCESS_ARCHIVOASCII.IsOpen()) ACCESS_ARCHIVOASCII.Close();
  if (!discardable) return false;
  created_.clear();
  return removeFile(FILENAME) == 0;
}

}  // namespace tolv
