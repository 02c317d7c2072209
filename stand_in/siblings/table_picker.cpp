// The sibling libraries' list pickers.
#include "stand_in/siblings/table_picker.h"

#include <algorithm>

#include "platform/classlib.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv::siblings_detail {
namespace {

// Runs a picker in two stages: the query's rows are read into memory, then shown in a list window
// while pick asks for the user's answer. Returned ids are checked against those rows before they
// are used. A tagging picker stores them in a tag set, while a single picker reads the full row
// through the table's manager and reports through GLOBALRESPONSE. A separate check vets condition
// text that callers splice into a query.
constexpr int kListControl = 1;

std::string failureText(const PickerSpec& spec, const db::EngineError& error) {
  return "No se pudo leer la lista de " + spec.picker + ": " + error.message;
}

// The list window, open while the user decides.
class ListWindow {
 public:
  ListWindow(const PickerSpec& spec, const std::vector<PickerRow>& rows) : window_(spec.window) {
    std::vector<std::string> shown;
    shown.reserve(rows.size());
    for (const PickerRow& row : rows) shown.push_back(row.id + " - " + row.text);
    window_.setRows(kListControl, std::move(shown));
    window_.open();
  }
  ~ListWindow() { window_.destroy(); }
  std::string caption() const { return window_.caption(); }

 private:
  Window window_;
};

// Both sides are clipped before comparing, so padding on either id does not make an offered row
// look foreign.
bool offered(const std::vector<PickerRow>& rows, const std::string& id) {
  const std::string wanted = clip(id);
  return std::any_of(rows.begin(), rows.end(), [&](const PickerRow& row) { return clip(row.id) == wanted; });
}


}  // namespace

std::vector<PickerRow> pickerRows(const PickerSpec& spec) {
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) stop("No se pudo leer la lista de " + spec.picker + ": " + lastDataError().engineMessage);
  std::unique_ptr<db::Statement> statement = connection->prepare(spec.statement);
  if (!statement) stop(failureText(spec, connection->lastError()));
  // Statement parameters count from 1, so parameters[0] fills the first question mark.
  for (size_t i = 0; i < spec.parameters.size(); ++i) statement->bind(static_cast<int>(i + 1), spec.parameters[i]);
  std::vector<PickerRow> rows;
  while (statement->step()) rows.push_back({statement->value(0).asText(), statement->value(1).asText()});
  if (statement->failed()) stop(failureText(spec, statement->error()));
  return rows;
}

void runTaggingPicker(const PickerSpec& spec, int setNumber) {
  std::vector<PickerRow> rows = pickerRows(spec);
  PickAnswer answer;
  {
    // The inner block bounds the window's life: it is open during pick and destroyed before the
    // answer is acted on.
    ListWindow window(spec, rows);
    answer = pick(PickRequest{spec.picker, window.caption(), true});
  }
  if (!answer.chosen) return;
  TagSet& set = tagSet(setNumber);
  // Clearing happens only after confirmation, so confirming with nothing tagged empties the set.
  set.clear();
  for (const std::string& id : answer.ids) {
    if (offered(rows, id)) set.add(id);
  }
}

bool runSinglePicker(const PickerSpec& spec, FileManager& table, const std::string& idColumn) {
  std::vector<PickerRow> rows = pickerRows(spec);
  PickAnswer answer;
  {
    ListWindow window(spec, rows);
    answer = pick(PickRequest{spec.picker, window.caption(), false});
  }
  // Cancelled is set up front so that the early returns below all report it; only a row actually
  // loaded changes it to completed.
  GLOBALRESPONSE = kRequestCancelled;
  if (!answer.chosen || answer.ids.empty() || !offered(rows, answer.ids.front())) return false;

  const db::TableMeta& meta = table.Table();
  const int column = meta.columnIndex(idColumn);
  if (column < 0) stop("El selector " + spec.picker + " no conoce la columna " + idColumn);
  const std::string& id = answer.ids.front();
  // The key follows the column's type: a whole-number column gets the id converted to a number,
  // any other gets the clipped text.
  db::Value key = db::isWholeNumber(meta.columns[column].type) ? db::Value(longFromText(id)) : db::Value(clip(id));
  const std::string statement = std::string("SELECT * FROM ") + meta.table().sqlName + " WHERE " +
                                meta.columns[column].name + " = ?";
  bool opened = false;
  // A table the caller already had open stays open; one opened here is closed again after the
  // read, whether or not the row was found.
  if (!table.IsOpen()) {
    if (table.Open() != 0) return false;
    opened = true;
  }
  bool found = table.Query(statement, {key}) == 0 && table.Next() == 0;
  if (opened) table.Close();
  if (!found) return false;
  GLOBALRESPONSE = kRequestCompleted;
  return true;
}

bool isPlainCondition(std::string_view condition) {
  int depth = 0;
  bool inQuote = false;
  for (size_t i = 0; i < condition.size(); ++i) {
    const char c = condition[i];
    const char following = i + 1 < condition.size() ? condition[i + 1] : '\0';
    if (inQuote) {
      if (c == '\'') {
        if (following == '\'') {
          // Skipping the second quote keeps the literal open, so 'O''Higgins; x' is one literal
          // and its semicolon is ignored.
          ++i;  // a doubled quote inside the literal
        } else {
          inQuote = false;
        }
      }
      continue;
    }
    switch (c) {
      case '\'': inQuote = true; break;
      case '(': ++depth; break;
      case ')':
        // Checking at each step matters: "a) OR (b" has equal counts, but its depth falls to -1 at
        // once and it is refused.
        if (--depth < 0) return false;
        break;
      case ';': return false;
      case '-':
        if (following == '-') return false;
        break;
      case '/':
        if (following == '*') return false;
        break;
      case '*':
        if (following == '/') return false;
        break;
      default: break;
    }
  }
  return !inQuote && depth == 0;
}

}  // namespace tolv::siblings_detail
