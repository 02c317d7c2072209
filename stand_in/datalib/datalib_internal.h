// What the units of the data library's stand-in share among themselves: the
// thread's last error, the moves between record members and SQL values, and
// the error that stands for an engine refusal. Not for the library.
#pragma once

#include <string>
#include <string_view>

#include "platform/database.h"
#include "platform/datalib.h"

namespace tolv::datalib {

// Keeps the failure as the calling thread's last error.
void keepError(const DataError& error);
// The error for an engine refusal (kErrDriver) or a data-library code.
DataError engineFailure(DataOperation operation, std::string_view file, const db::EngineError& engine);
DataError failure(DataOperation operation, std::string_view file, int code);

// A record member as the value written to its column (a marked NULL, a
// cleared date and a cleared time are NULL; a decimal is rounded to its
// column's scale; a text cut to its size).
db::Value memberValue(const db::ColumnMeta& column, const void* record, const NullMarks& nulls, int index);
// A day as 'yyyy-mm-dd' and a time as 'hh:mm:ss[.cc]' (the texts of
// db::Value::date and db::Value::time) into `out`: the length written, 0 for
// no date or time (NULL), -1 for a time beyond two digits a part, which only
// Value::time writes.
int dateText(DayNumber d, char* out);
int timeText(TimeNumber t, char* out);
// Stores a column's value in its member (NULL gives the cleared value).
void setMember(const db::ColumnMeta& column, void* record, const db::Value& value);
// The NULL marks of a record of `table`.
NullMarks& nullMarksOf(const db::TableMeta& table, void* record);

// "[Name]", and the table's columns as a SELECT list, in the library's dialect.
std::string bracketed(std::string_view name);
std::string selectList(const db::TableMeta& table);

// Whether the table is one of the statement functions' answers.
bool isAnswerTable(const db::TableMeta& table);

}  // namespace tolv::datalib
