// The one loop that builds a record from its layout table.
#include "frame/writer/record_layout.h"

#include "platform/runtime.h"

namespace tolv::detail {

// Every occurrence of `what` (one character, possibly several bytes) in the
// text becomes `by`.
void replaceEvery(std::string& text, std::string_view what, std::string_view by) {
  if (what.empty() || text.find(what) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, what.size(), what) == 0) {
      out += by;
      i += what.size();
    } else {
      out += text[i++];
    }
  }
  text = std::move(out);
}

namespace {

// The field's text for the value: its form applied, line breaks (and, in a
// delimited record, the separator and the qualifier) replaced, trailing
// blanks removed, refused when wider than the field.
std::string fieldText(const RecordField& field, std::string_view value, const Delimiting* delimiting) {
  std::string text = field.isFixed ? std::string(field.fixed)
                     : field.form  ? field.form(value, field)
                                   : std::string(value);
  // The replacement is the one the export-file writer uses, so a record
  // reads the same whichever of the two wrote it.
  const std::string_view by = delimiting && delimiting->separator == "|" ? "-" : "|";
  replaceEvery(text, "\r", by);
  replaceEvery(text, "\n", by);
  if (delimiting) {
    if (charLength(delimiting->separator) == 1) replaceEvery(text, delimiting->separator, by);
    if (charLength(delimiting->qualifier) == 1) replaceEvery(text, delimiting->qualifier, by);
  }
  text = clip(text);
  if (field.width != 0 && charLength(text) > field.width)
    throw ValueRefused(std::string(field.what) + " \"" + text + "\" no cabe en " + std::to_string(field.width) +
                       " caracteres");
  return text;
}

std::string aligned(const RecordField& field, std::string_view text) {
  if (field.width == 0) return std::string(text);
  return field.align == Align::Right ? alignRight(text, field.width) : alignLeft(text, field.width);
}

}  // namespace

std::string buildRecord(std::span<const RecordField> fields, size_t length, std::span<const std::string> values,
                        const Delimiting* delimiting) {
  size_t taking = 0;
  for (const RecordField& f : fields) taking += f.isFixed ? 0 : 1;
  if (values.size() != taking)
    throw std::logic_error("a record of " + std::to_string(taking) + " values was given " +
                           std::to_string(values.size()));
  std::string record;
  record.reserve(length + (delimiting ? fields.size() * 4 : 0));
  size_t next = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const RecordField& field = fields[i];
    const std::string_view value = field.isFixed ? std::string_view() : std::string_view(values[next++]);
    const std::string formed = fieldText(field, value, delimiting);
    if (delimiting) {
      if (i > 0) record += delimiting->separator;
      record += delimiting->qualifier;
      record += delimiting->padded ? aligned(field, formed) : formed;
      record += delimiting->qualifier;
    } else {
      record += aligned(field, formed);
    }
  }
  if (!delimiting && charLength(record) != length)
    throw std::logic_error("a record built " + std::to_string(charLength(record)) + " characters of its " +
                           std::to_string(length));
  return record;
}

void layoutWidthsDoNotAddUp() { throw std::logic_error("the widths of a record layout do not add up to its length"); }

void layoutPositionOutOfRange() { throw std::logic_error("a record layout has no field at that position"); }

}  // namespace tolv::detail
