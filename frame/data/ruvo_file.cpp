// RuvoFile: the column list from the table's layout, the SELECT handed to
// the data library's pass-through, and the boxes of a failed query or read.
#include "frame/data/ruvo_file.h"

#include "platform/runtime.h"

namespace tolv {

namespace {

// The bytes a column takes in the record buffer of the toolchain's layout:
// a packed DECIMAL(p,s) takes p/2+1.
int columnSize(const db::ColumnMeta& column) {
  switch (column.type) {
    case db::ColumnType::Byte: return 1;
    case db::ColumnType::Short:
    case db::ColumnType::UShort: return 2;
    case db::ColumnType::Long:
    case db::ColumnType::ULong:
    case db::ColumnType::Date:
    case db::ColumnType::Time: return 4;
    case db::ColumnType::Real: return 8;
    case db::ColumnType::Decimal: return column.precision / 2 + 1;
    case db::ColumnType::String:
    case db::ColumnType::Memo: return column.size;
  }
  return 0;
}

// A label's column name: the text after the first ":", the whole label when
// it has none.
std::string_view withoutPrefix(std::string_view label) {
  size_t colon = label.find(':');
  return colon == std::string_view::npos ? label : label.substr(colon + 1);
}

}  // namespace

std::vector<RuvoField> ruvoFields(const db::TableMeta& table) {
  std::vector<RuvoField> fields;
  fields.reserve(static_cast<size_t>(table.columnCount));
  for (int i = 0; i < table.columnCount; ++i) {
    const db::ColumnMeta& column = table.columns[i];
    RuvoField field;
    field.label = std::string(table.prefix) + ":" + column.name;
    field.isString = column.type == db::ColumnType::String;
    field.size = columnSize(column);
    fields.push_back(std::move(field));
  }
  return fields;
}

std::string ruvoColumnList(const std::vector<RuvoField>& fields) {
  std::string list;
  // A group over another field opens a budget of that field's bytes; the
  // group's members that follow fill it and are not columns of their own.
  int budget = 0;
  int skipped = 0;
  int lastSize = 0;
  for (const RuvoField& field : fields) {
    if (field.group) {
      if (field.over) {
        budget = lastSize;
        skipped = 0;
      }
      continue;
    }
    if (field.isString && field.over) {
      skipped = 0;
      continue;
    }
    if (budget > 0 && skipped < budget) {
      skipped += field.size;
      continue;
    }
    budget = 0;
    if (!list.empty()) list += ",";
    list += clip(withoutPrefix(field.label));
    lastSize = field.size;
  }
  return list;
}

void RuvoFile::Open() {
  InitUsed = 1;
  if (Archivo == nullptr) return;
  // A table that did not open is not opened (and reported) a second time;
  // the next Query tells the procedure.
  if (Archivo->Open() == 0) Archivo->UseFile();
}

void RuvoFile::Close() {
  if (InitUsed != 0 && Archivo != nullptr) Archivo->Close();
}

void RuvoFile::Clear() { Archivo = nullptr; }

uint8_t RuvoFile::Query(std::string_view condition, const std::vector<db::Value>& parameters) {
  if (Archivo == nullptr) return static_cast<uint8_t>(kErrFileNotOpen);
  const db::TableMeta& table = Archivo->Table();
  statement_ = "SELECT " + ruvoColumnList(ruvoFields(table)) + " FROM " + clip(table.table().sqlName);
  if (std::string where = clip(condition); !where.empty()) statement_ += " WHERE " + where;
  int rc = Archivo->Query(statement_, parameters);
  if (rc == 0) return 0;
  const DataError& error = lastDataError();
  setClipboard(statement_);
  message("ERROR EN EL Query. |Error: " + std::to_string(error.code) + " - " + clip(error.text) +
          "|Error de Archivo: " + std::to_string(error.engineCode) + " - " + clip(error.engineMessage));
  return static_cast<uint8_t>(rc);
}

uint8_t RuvoFile::Next() {
  if (Archivo == nullptr) return static_cast<uint8_t>(kErrFileNotOpen);
  int rc = Archivo->Next();
  if (rc == 0 || rc == kErrRecordNotAvailable) return static_cast<uint8_t>(rc);
  const DataError& error = lastDataError();
  message("ERROR EN EL NEXT del RuvoFile. Arcvhivo:  " + clip(Archivo->Table().table().sqlName) + "|" +
          clip(error.text) + "|" + clip(error.engineMessage));
  return static_cast<uint8_t>(rc);
}

}  // namespace tolv
