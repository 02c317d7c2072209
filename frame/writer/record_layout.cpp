// The one loop that builds a record from its layout table.
#include "frame/writer/record_layout.h"

#include "frame/writer/field_forms.h"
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

// Whether the text holds any of the characters a field loses (a line break;
// in a delimited record its separator or qualifier of one character).
bool holdsBreaking(std::string_view text, const Delimiting* delimiting) {
  // One pass over the text (find_first_of would search the set per character).
  for (char c : text)
    if (c == '\r' || c == '\n') return true;
  if (!delimiting) return false;
  const auto holds = [&](std::string_view what) { return charLength(what) == 1 && text.find(what) != text.npos; };
  return holds(delimiting->separator) || holds(delimiting->qualifier);
}

// The text without its trailing blanks.

// Appends the field's text for the value to the record and returns how many
// characters it took: its form applied, line breaks (and, in a delimited
// record, the separator and the qualifier) replaced, trailing blanks
// removed, refused when wider than the field, then aligned in its width
// when `pad` says so. A record costs its length: the text is measured once
// and copied once, and only a value that loses a character, or one that a
// form gives anew, is held in a string of its own on the way.
size_t appendField(std::string& record, const RecordField& field, std::string_view value,
                   const Delimiting* delimiting, bool pad) {
  std::string held;
  std::string_view text = field.isFixed ? field.fixed : value;
  // The two forms that only keep or cut the value take it where it stands
  // rather than through a string of their own: the same text, no copy.
  if (!field.isFixed && field.form == &field::cut) {
    text = headView(clipView(value), field.width);
  } else if (!field.isFixed && field.form && field.form != &field::asIs) {
    held = field.form(value, field);
    text = held;
  }
  if (holdsBreaking(text, delimiting)) {
    // The replacement is the one the export-file writer uses, so a record
    // reads the same whichever of the two wrote it.
    if (held.data() != text.data()) held = std::string(text);
    const std::string_view by = delimiting && delimiting->separator == "|" ? "-" : "|";
    replaceEvery(held, "\r", by);
    replaceEvery(held, "\n", by);
    if (delimiting) {
      if (charLength(delimiting->separator) == 1) replaceEvery(held, delimiting->separator, by);
      if (charLength(delimiting->qualifier) == 1) replaceEvery(held, delimiting->qualifier, by);
    }
    text = held;
  }
  text = clipView(text);
  size_t chars = charLength(text);
  if (field.width != 0 && chars > field.width)
    throw ValueRefused(std::string(field.what) + " \"" + std::string(text) + "\" no cabe en " +
                       std::to_string(field.width) + " caracteres");
  if (!pad || field.width == 0) {
    record += text;
    return chars;
  }
  if (field.align == Align::Right) {
    record.append(field.width - chars, ' ');
    record += text;
  } else {
    // Left: the leading blanks go too.
    size_t lead = 0;
    while (lead < text.size() && text[lead] == ' ') ++lead;
    record += text.substr(lead);
    record.append(field.width - chars + lead, ' ');
  }
  return field.width;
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
  // Bytes: an accented letter takes two, so a little room beyond the length.
  record.reserve(length + length / 8 + (delimiting ? fields.size() * 4 : 0));
  size_t chars = 0;
  size_t next = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    const RecordField& field = fields[i];
    const std::string_view value = field.isFixed ? std::string_view() : std::string_view(values[next++]);
    if (delimiting) {
      if (i > 0) record += delimiting->separator;
      record += delimiting->qualifier;
      appendField(record, field, value, delimiting, delimiting->padded);
      record += delimiting->qualifier;
    } else {
      chars += appendField(record, field, value, nullptr, true);
    }
  }
  if (!delimiting && chars != length)
    throw std::logic_error("a record built " + std::to_string(chars) + " characters of its " +
                           std::to_string(length));
  return record;
}

void layoutWidthsDoNotAddUp() { throw std::logic_error("the widths of a record layout do not add up to its length"); }

void layoutPositionOutOfRange() { throw std::logic_error("a record layout has no field at that position"); }

}  // namespace tolv::detail
