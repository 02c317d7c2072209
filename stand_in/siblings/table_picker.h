// The machinery of the sibling libraries' pickers: a list window over the
// rows of one table, and the user's choice asked through the runtime's
// picker dialog. A tagging picker leaves the tagged ids in a tag set; a
// single-choice picker leaves the chosen row in the table's record buffer
// and answers through GLOBALRESPONSE.
//
// Runs on the calling procedure's thread, with that thread's connection,
// record buffers and tag sets; it never touches the thread's SQL object, so
// the caller's open statement is not disturbed.
#pragma once

#include <string>
#include <vector>

#include "platform/database.h"

namespace tolv {

class FileManager;

namespace siblings_detail {

struct PickerRow {
  std::string id;    // as the tag set and the table hold it
  std::string text;  // what the list shows
};

struct PickerSpec {
  std::string picker;      // the picker's exported name ("PROVEEDORES:ELEGIRCONTAG")
  std::string window;      // its list window's definition
  std::string statement;   // SELECT of two columns, id and description, in list order
  std::vector<db::Value> parameters;  // bound to the statement's "?" marks
};

// The rows the statement gives; the runtime's stop message when the
// database cannot answer it.
std::vector<PickerRow> pickerRows(const PickerSpec& spec);

// Shows the rows and lets the user tag any of them. When the user confirms,
// the tag set holds exactly the tagged ids that were offered, in the order
// tagged; when the user cancels, the set is left as it was.
void runTaggingPicker(const PickerSpec& spec, int tagSet);

// Shows the rows and lets the user choose one. When the user chooses a row
// that was offered, it is read into `table`'s record buffer through its
// column `idColumn` and GLOBALRESPONSE becomes 1 (completed); otherwise the
// buffer is left as it was and GLOBALRESPONSE becomes 2 (cancelled).
// Answers whether a row was chosen.
bool runSinglePicker(const PickerSpec& spec, FileManager& table, const std::string& idColumn);

// Whether a condition text that a caller hands to a picker stays a
// condition: no statement separator or comment outside its quoted
// literals, quotes closed, parentheses balanced.
bool isPlainCondition(std::string_view condition);

}  // namespace siblings_detail
}  // namespace tolv
