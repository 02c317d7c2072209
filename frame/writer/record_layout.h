// A file record as one declarative table: per field its width, alignment,
// form and the words that name it when its value is refused. One loop builds
// every record of every export from its table, so that no procedure places
// fields by position or joins them by hand:
//
//   inline constexpr RecordLayout kLine{152, {
//       {8, Align::Left, field::dayMonthYear, "La fecha del comprobante"},
//       {2, Align::Right, field::asIs, "El código del tipo de valor"},
//       fixedText("0217"),
//       ...}};
//   writeRecord(kLine.line({date, code, ...}));
//
// The widths of a table must add up to the record's length: a table that
// does not is a compile error (the layout is built at compile time). A
// record built from a table has exactly that length.
//
// A fixed field (fixedText, blanks, zeros) holds its text and takes no
// value; every other field takes the next of the values given, in the
// table's order. Each value goes through its field's form, loses its
// trailing blanks and any line break (a break would split the record), and
// is refused (ValueRefused) when it is still wider than its field: a record
// never gets a value cut into another number or shifting the fields after
// it. A form that cuts on purpose (field::cut) says so in the table.
//
// The same table writes a delimited record: each field between the text
// qualifier, padded to its width (or as long as it is, width 0), the fields
// joined by the separator, a separator or qualifier inside a value replaced
// so that it cannot end the field.
//
// A layout that differs from another by a few fields is written as a
// variant of the one table (`replaced`, `first`), not as a copy.
//
// Tables are constants; building a record is a pure function, thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tolv {

// The one way a value that its field or its form cannot hold is refused:
// what() says why in the user's words ("El importe 1234567.00 no cabe en 11
// dígitos enteros"), so the procedure can show it with the row it belongs to.
class ValueRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Align : uint8_t {
  Left,   // leading and trailing blanks removed, padded with blanks on the right
  Right,  // trailing blanks removed, padded with blanks on the left
};

struct RecordField;

// How a value becomes the text of its field: the value as the procedure
// gives it and the field (its width and the words that name it). A form
// that cannot hold the value throws ValueRefused.
using FieldForm = std::string (*)(std::string_view value, const RecordField& field);

struct RecordField {
  uint16_t width = 0;  // characters; 0 only in a delimited record: as long as the value
  Align align = Align::Left;
  FieldForm form = nullptr;  // nullptr: the value as it stands
  std::string_view what;     // the field in a refusal ("El importe del valor")
  // A fixed field's own text; such a field takes no value.
  std::string_view fixed{};
  bool isFixed = false;
};

// A field that always holds `text` (its width is the text's length).
consteval RecordField fixedText(std::string_view text) {
  return {static_cast<uint16_t>(text.size()), Align::Left, nullptr, {}, text, true};
}
// A field of `width` blanks.
consteval RecordField blanks(uint16_t width) { return {width, Align::Left, nullptr, {}, {}, true}; }

// One field of a variant: the position (0-based) of the field it replaces.
struct FieldReplacement {
  size_t position;
  RecordField field;
};

// How a delimited record is written (the export-file writer's separator and
// text qualifier); `padded` pads each value to its field's width.
struct Delimiting {
  std::string_view separator;
  std::string_view qualifier;
  bool padded = true;
};

namespace detail {
// Every occurrence of `what` (one character, possibly several bytes) in the
// text becomes `by`: how a value loses what would break its record.
void replaceEvery(std::string& text, std::string_view what, std::string_view by);
// The record built from the table's fields and the values, fixed-width when
// `delimiting` is null. Checks the value count and, for a fixed record, the
// length.
std::string buildRecord(std::span<const RecordField> fields, size_t length, std::span<const std::string> values,
                        const Delimiting* delimiting);
// A failed compile-time check: not a constant expression, so the layout
// that calls it does not compile.
void layoutWidthsDoNotAddUp();
void layoutPositionOutOfRange();
}  // namespace detail

template <size_t N>
class RecordLayout {
 public:
  // The record's length and its fields in order. The widths must add up to
  // the length; the layout must be built at compile time (constexpr).
  consteval RecordLayout(size_t length, const RecordField (&fields)[N]) : length_(length) {
    for (size_t i = 0; i < N; ++i) fields_[i] = fields[i];
    check();
  }
  struct FromArray {};
  consteval RecordLayout(FromArray, size_t length, const std::array<RecordField, N>& fields)
      : length_(length), fields_(fields) {
    check();
  }

  constexpr size_t length() const { return length_; }
  static constexpr size_t size() { return N; }
  constexpr const RecordField& operator[](size_t i) const { return fields_[i]; }
  constexpr const std::array<RecordField, N>& fields() const { return fields_; }
  constexpr auto begin() const { return fields_.begin(); }
  constexpr auto end() const { return fields_.end(); }
  // How many values a record of this layout takes (its fields that are not fixed).
  constexpr size_t valueCount() const {
    size_t n = 0;
    for (const RecordField& f : fields_) n += f.isFixed ? 0 : 1;
    return n;
  }

  // The fixed-width record of the values, one per field that takes one, in
  // order. Throws ValueRefused naming the field whose value does not fit.
  std::string line(std::span<const std::string> values) const {
    return detail::buildRecord(fields_, length_, values, nullptr);
  }
  std::string line(std::initializer_list<std::string> values) const {
    return line(std::span<const std::string>(values.begin(), values.size()));
  }
  // The delimited record of the values.
  std::string delimited(std::span<const std::string> values, const Delimiting& delimiting) const {
    return detail::buildRecord(fields_, length_, values, &delimiting);
  }
  std::string delimited(std::initializer_list<std::string> values, const Delimiting& delimiting) const {
    return delimited(std::span<const std::string>(values.begin(), values.size()), delimiting);
  }

  // The variant of this layout whose field at `position` (0-based) is
  // `field`, for a record of `length`.
  consteval RecordLayout replaced(size_t length, size_t position, RecordField field) const {
    if (position >= N) detail::layoutPositionOutOfRange();
    std::array<RecordField, N> fields = fields_;
    fields[position] = field;
    return RecordLayout(FromArray{}, length, fields);
  }
  // The variant whose fields at the given positions (0-based) are replaced,
  // for a record of `length`: a layout that differs from this one in
  // several widths or fixed texts, written as the list of its differences.
  template <size_t M>
  consteval RecordLayout replaced(size_t length, const FieldReplacement (&changes)[M]) const {
    std::array<RecordField, N> fields = fields_;
    for (const FieldReplacement& change : changes) {
      if (change.position >= N) detail::layoutPositionOutOfRange();
      fields[change.position] = change.field;
    }
    return RecordLayout(FromArray{}, length, fields);
  }
  // The variant made of this layout's first M fields, for a record of `length`.
  template <size_t M>
  consteval RecordLayout<M> first(size_t length) const {
    static_assert(M <= N, "a variant cannot have more fields than its table");
    std::array<RecordField, M> fields{};
    for (size_t i = 0; i < M; ++i) fields[i] = fields_[i];
    return RecordLayout<M>(typename RecordLayout<M>::FromArray{}, length, fields);
  }

 private:
  consteval void check() const {
    size_t sum = 0;
    for (const RecordField& f : fields_) sum += f.width;
    if (sum != length_) detail::layoutWidthsDoNotAddUp();
  }

  size_t length_;
  std::array<RecordField, N> fields_{};
};

// A layout built from an array of fields (joinFields' result).
template <size_t N>
consteval RecordLayout<N> layoutOf(size_t length, const std::array<RecordField, N>& fields) {
  return RecordLayout<N>(typename RecordLayout<N>::FromArray{}, length, fields);
}

// The fields of several parts one after the other: a block of fields that
// several records share (a holder's identity) is written once and joined
// into each record's table.
template <size_t... Ns>
consteval std::array<RecordField, (Ns + ...)> joinFields(const std::array<RecordField, Ns>&... parts) {
  std::array<RecordField, (Ns + ...)> all{};
  size_t next = 0;
  const auto append = [&](const auto& part) {
    for (const RecordField& f : part) all[next++] = f;
  };
  (append(parts), ...);
  return all;
}

// The values of several parts one after the other, for a record whose
// table joins several blocks (joinFields).
template <size_t... Ns>
std::vector<std::string> joinValues(const std::array<std::string, Ns>&... parts) {
  std::vector<std::string> all;
  all.reserve((Ns + ...));
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

// Where a field of a layout begins (1-based, as the runtime's SUB counts):
// for tests and readers of fixed records.
template <size_t N>
constexpr size_t fieldStart(const RecordLayout<N>& layout, size_t position) {
  size_t start = 1;
  for (size_t i = 0; i < position; ++i) start += layout[i].width;
  return start;
}

}  // namespace tolv
