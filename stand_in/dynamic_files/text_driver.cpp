// The "ASCII" driver: a text file, one line per record with the fields at
// fixed widths, in code page 1252.
#include "stand_in/dynamic_files/dynamic_file_storage.h"

#include <optional>

#include "platform/runtime.h"

namespace tolv {
namespace dynamic_files {

namespace {

// Stores records as lines of a text file, the stored fields side by side at fixed widths. insert()
// appends through one handle and read() goes through another that start() opens; each side closes
// the other's handle first, so reading has to begin anew after an insert. line() and read() walk
// the fields in the same order and widths. A transaction keeps the file's whole former content in
// memory, and rollback() writes it back.
class TextStorage : public Storage {
 public:
  TextStorage(const RuntimeDynamicFile& file, Error& error) : Storage(file, error), name_(clip(file.name)) {
    // Widths of 10, 5 and 8 give 23, the longest line that the reader is opened for.
    for (const DynamicField& f : file.fields) width_ += storedField(f) ? textWidth(f) : 0;
  }

  bool exists() override { return fileExists(name_); }
  int create() override { return removeAll(); }
  int removeAll() override {
    // Closed first, so that no open writer can add lines after the file is emptied.
    finish();
    if (int e = writeFileBytes(name_, ""); e != 0) return failErrno(e);
    return 0;
  }
  int insert(const Row& row, bool) override {
    if (reader_.isOpen()) reader_.close();
    if (!writer_.isOpen())
      if (int e = writer_.open(name_, TextFile::Mode::Append); e != 0) return failErrno(e);
    if (int e = writer_.appendLine(line(row)); e != 0) return failErrno(e);
    return 0;
  }
  int start() override {
    finish();
    if (int e = reader_.open(name_, TextFile::Mode::Read, std::max<size_t>(width_, 1)); e != 0) return failErrno(e);
    return 0;
  }
  int read(Row& row) override {
    std::string text;
    if (!reader_.isOpen()) return fail(kErrRecordNotAvailable);
    if (!reader_.readLine(text)) {
      // A line past the record's width, or a read that failed, is no end of the rows.
      if (int e = reader_.readError()) return fail(kErrDriver, readFailureText(reader_), e);
      return fail(kErrRecordNotAvailable);
    }
    row.fields.assign(file_.fields.size(), std::string());
    row.memos.assign(file_.memos.size(), std::string());
    // Positions count from 1: with widths 10 and 5 the parts start at 1 and 11.
    long at = 1;
    for (size_t i = 0; i < file_.fields.size(); ++i) {
      const DynamicField& f = file_.fields[i];
      if (!storedField(f)) continue;
      const long width = static_cast<long>(textWidth(f));
      std::string part = sub(text, at, width);
      // Leading spaces belong to a String, but in other kinds they come from alignRight() in
      // line().
      row.fields[i] = kindOf(f.type) == Kind::String ? clip(part) : trim(part);
      at += width;
    }
    return 0;
  }
  int64_t count() override {
    // Closing the writer brings its pending lines into the count. It also ends reading, so start()
    // is needed before the next read().
    finish();
    TextFile counter;
    if (counter.open(name_, TextFile::Mode::Read, std::max<size_t>(width_, 1)) != 0) return 0;
    int64_t n = 0;
    for (std::string text; counter.readLine(text);) ++n;
    return n;
  }
  int begin() override {
    // Lines added before the transaction must be in the file before its content is saved.
    flush();
    saved_ = readFileBytes(name_);
    inTransaction_ = true;
    return 0;
  }
  int commit() override {
    // Lines the disk refuses undo the whole transaction.
    if (int rc = flush()) return rc;
    // Reached only when the flush succeeded; otherwise the flag and saved content remain for
    // rollback().
    inTransaction_ = false;
    saved_.reset();
    return 0;
  }
  void rollback() override {
    if (!inTransaction_) return;
    inTransaction_ = false;
    finish();
    // No saved content means that begin() got none from the file, so the file is removed.
    if (saved_)
      writeFileBytes(name_, *saved_);
    else
      removeFile(name_);
    saved_.reset();
  }
  int flush() override {
    if (writer_.isOpen())
      if (int e = writer_.flush(); e != 0) return failErrno(e);
    return 0;
  }
  void finish() override {
    writer_.close();
    reader_.close();
  }

 private:
  int failErrno(int e) {
    // A full disk (ENOSPC), for example, gives kErrDriver; the errno itself is kept as the file
    // code.
    const int code = e == ENOENT ? kErrFileNotFound : e == EACCES || e == EPERM ? kErrAccessDenied : kErrDriver;
    return fail(code, name_ + ": " + errnoText(e), e);
  }
  std::string line(const Row& row) const {
    std::string text;
    for (size_t i = 0; i < file_.fields.size(); ++i) {
      const DynamicField& f = file_.fields[i];
      if (!storedField(f)) continue;
      const std::string& value = i < row.fields.size() ? row.fields[i] : std::string();
      // In a width of 5, the number 12 becomes three spaces and "12".
      text += kindOf(f.type) == Kind::String ? fit(value, textWidth(f)) : alignRight(value, textWidth(f));
    }
    return text;
  }

  std::string name_;
  size_t width_ = 0;
  TextFile writer_;
  TextFile reader_;
  bool inTransaction_ = false;
  std::optional<std::string> saved_;
};

}  // namespace

std::unique_ptr<Storage> textStorage(const RuntimeDynamicFile& file, Error& error) {
  return std::make_unique<TextStorage>(file, error);
}

}  // namespace dynamic_files
}  // namespace tolv
