// RuvoFile: one data-library table that a procedure reads beside its
// window's own tables. It remembers the table's manager, opens the table and
// closes it again only when it opened it, and reads rows with a SELECT made
// from the table's own field list, so that each row lands in the table's
// record buffer. The same object is the window's file opener
// (FileOpenerClass): a manager reference with an opened flag.
//
// One object per table and procedure call, used on the procedure's thread;
// it refers to the thread's table manager and owns nothing of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datalib.h"

namespace tolv {

// One field of a record layout, as the column list sees it: a field that
// lies over another one shares that one's bytes, a group only gathers the
// fields that follow it.
struct RuvoField {
  std::string label;      // "PRE:Fecha"; the column is the text after the first ":"
  bool group = false;     // a GROUP
  bool isString = false;  // a STRING
  bool over = false;      // declared over another field
  int size = 0;           // bytes in the record
};

// The fields of a dictionary table, in order, labelled with its prefix.
std::vector<RuvoField> ruvoFields(const db::TableMeta& table);
// The SELECT list of a layout: every field that holds its own bytes once, in
// order and separated by ","; groups, fields over others and the members of a
// group over another field are left out.
std::string ruvoColumnList(const std::vector<RuvoField>& fields);

class RuvoFile {
 public:
  // The table used; null when cleared.
  FileManager* Archivo = nullptr;
  // 1 once Open ran.
  uint8_t InitUsed = 0;

  // Opens the table through its manager (the result is not checked: a table
  // that failed to open makes the next Query fail) and puts it in use.
  void Open();
  // Closes the table when this object opened it.
  void Close();
  // Forgets the manager; InitUsed stays as it is.
  void Clear();

  // Runs "SELECT <columns> FROM <table>[ WHERE <condition>]". The condition
  // is the caller's own SQL text; values from the user or a file go in as
  // `?` marks bound to `parameters` (or through the quoting helpers), never
  // pasted in raw. 0 when the statement was accepted; otherwise the error
  // code, after the statement was put on the clipboard and the
  // "ERROR EN EL Query." box was shown.
  uint8_t Query(std::string_view condition = {}, const std::vector<db::Value>& parameters = {});
  // 0 when the next row is in the record buffer; 33 after the last (no box);
  // another code, after its box, when the read failed.
  uint8_t Next();

  // The statement the last Query ran.
  const std::string& Statement() const { return statement_; }

 private:
  std::string statement_;
};

// The window's file opener is this class.
using FileOpenerClass = RuvoFile;

}  // namespace tolv
