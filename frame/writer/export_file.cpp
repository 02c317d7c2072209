// The export-file writer: builds each line from the current values of one
// line type's columns and appends it to the data library's text file.
#include "frame/writer/export_file.h"

#include <algorithm>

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

std::string ExportFileClass::columnValue(const Column& column) const {
  // The replacement for characters that would break the line's layout.
  const std::string_view r = (SEP == "|") ? "-" : "|";
  std::string v = clip(head(column.QFIELDP.bound() ? column.QFIELDP.toText() : std::string(), kValueLength));
  detail::replaceEvery(v, "\r", r);
  detail::replaceEvery(v, "\n", r);
  if (isSingleCharacter(SEP)) detail::replaceEvery(v, SEP, r);
  if (isSingleCharacter(SEPTEXT)) detail::replaceEvery(v, SEPTEXT, r);
  v = clip(v);

  if (isNumeric(v)) {
    if (column.QFIELDTYPE == "N") {
      v = clip(format(numberFromText(v), column.QPICTURE.empty() ? std::string_view("N-20`4") : column.QPICTURE));
    } else if (column.QFIELDTYPE == "D") {
      v = clip(format(longFromText(v), "d06"));
    } else if (column.QFIELDTYPE == "H") {
      v = clip(format(longFromText(v), "t4"));
    }
  }
  return v;
}

std::string ExportFileClass::qualifierOf(const Column& column) const {
  if (column.QFIELDTYPE == "N") return SEPNUM;
  if (column.QFIELDTYPE == "T") return SEPTEXT;
  if (column.QFIELDTYPE == "D") return SEPDATE;
  return {};  // "H" and anything else: no qualifier (no caller declares one)
}

std::string ExportFileClass::BuildLine(uint8_t lineType) const {
  std::string line;
  size_t p = 0;      // characters of the line already placed
  size_t chars = 0;  // characters `line` holds (more than p only when a piece ran long)
  bool first = true;
  const size_t sepLength = charLength(SEP);
  // A line is built by appending, never by copying what it holds so far:
  // a wide record costs its length, not its columns times its length.

  for (const Column& column : columns) {
    if (column.QTAG != 1 || column.QGROUPFLAG != lineType) continue;
    const std::string q = qualifierOf(column);
    const std::string v = columnValue(column);

    std::string piece;
    size_t pieceLength = 0;
    if (column.QFIELDSIZE != 0) {
      piece = q + aligned(v, column.QFIELDSIZE, column.QFIELDJUSTIFICATION) + q;
      pieceLength = column.QFIELDSIZE + 2 * charLength(q);
    } else {
      piece = clip(q + v + q);
      pieceLength = charLength(piece);
    }

    if (first) {
      // The first column opens the line. Every later one is preceded by the
      // separator, also when this one is empty, so that a delimited line
      // always has one field per column.
      line = piece;
      chars = charLength(piece);
      p = pieceLength;
      first = false;
    } else if (p + charLength(clip(piece)) + 1 <= kTruncateAt) {
      if (chars > p) {  // only the placed characters stay
        line = head(line, p);
        chars = p;
      }
      line += SEP;
      line += piece;
      chars += sepLength + charLength(piece);
      p += pieceLength + sepLength;
    } else {
      size_t room = p < kTruncateAt ? kTruncateAt - p : 0;
      line = head(line, p) + SEP + SEPTEXT + std::string(kTruncatedMark) + head(v, room) + "||" + SEPTEXT;
      p = charLength(line);
      break;
    }
  }

  line = head(line, p);
  if (charLength(clip(line)) > kCutAt) line = head(line, kCutAt);
  return head(line, kRecordLength);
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

uint8_t ExportFileClass::append(const std::string& line) {
  ARC.RECORD = line;
  return static_cast<uint8_t>(ACCESS_ARCHIVOASCII.Add());
}

uint8_t ExportFileClass::WriteHeader(uint8_t lineType) { return append(BuildHeader(lineType)); }

uint8_t ExportFileClass::WriteText(std::string_view line) { return append(std::string(line)); }

uint8_t ExportFileClass::WriteRecord(uint8_t lineType, uint8_t, int) {
  if (INCHEADER == 1) {
    WriteHeader(lineType);
    INCHEADER = 0;
  }
  return append(BuildLine(lineType));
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
