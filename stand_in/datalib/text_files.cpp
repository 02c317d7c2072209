// The text-file tables ARCHIVOASCII and ARCHIVODBG over the runtime's text files.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"
#include "platform/runtime/text.h"

namespace tolv {

namespace {

// ARCHIVODBG is shared by every thread: one holds it open at a time, the
// others wait, so the lines of two threads never mix.
std::mutex exclusiveMutex;
std::condition_variable exclusiveFree;
bool exclusiveHeld = false;

void release(bool& holdsLock) {
  if (!holdsLock) return;
  std::lock_guard lock(exclusiveMutex);
  exclusiveHeld = false;
  holdsLock = false;
  exclusiveFree.notify_one();
}

std::string padded(std::string line, size_t size) {
  size_t length = charLength(line);
  if (length < size) line.append(size - length, ' ');
  return line;
}

}  // namespace

TextFileManager::TextFileManager(std::string label, std::string* record, size_t recordSize,
                                 std::function<std::string()> fileName, bool exclusive)
    : TableManager(std::move(label)),
      record_(record),
      recordSize_(recordSize),
      fileName_(std::move(fileName)),
      exclusive_(exclusive) {}

TextFileManager::~TextFileManager() {
  // At thread end the error handler may be gone: nothing is reported here.
  openCount_ = 0;
  (void)writer_.close();
  (void)reader_.close();
  release(holdsLock_);
}

std::string TextFileManager::Name() const { return IsOpen() ? openedName_ : clip(fileName_()); }

void TextFileManager::SendOption(std::string_view option) {
  // "ENDOFRECORD = 1,13" (carriage return), "= 1,10" (line feed), "= 2,13,10".
  // Every line end is understood whatever the option says (a roll saved on
  // another system ends its lines its own way), so the option is taken and
  // changes nothing.
  (void)option;
}

int TextFileManager::Open() {
  if (IsOpen()) {
    ++openCount_;
    return succeed();
  }
  std::string name = clip(fileName_());
  if (name.empty()) return fail(DataOperation::Open, kErrFileNotFound, true);
  if (exclusive_) {
    std::unique_lock lock(exclusiveMutex);
    exclusiveFree.wait(lock, [] { return !exclusiveHeld; });
    exclusiveHeld = true;
    holdsLock_ = true;
  }
  // A file that is there is opened for reading only, so that one on
  // read-only storage reads; it is opened for writing at the first line
  // added. Opening a missing file creates it.
  const bool there = fileExists(name);
  int rc = there ? reader_.open(name, TextFile::Mode::Read, recordSize_)
                 : writer_.open(name, TextFile::Mode::Append, recordSize_);
  if (rc != 0) {
    release(holdsLock_);
    DataError error = datalib::failure(DataOperation::Open, Label(), rc == ENOENT ? kErrFileNotFound : kErrAccessDenied);
    error.engineCode = rc;
    error.engineMessage = name + ": " + std::strerror(rc);
    datalib::keepError(error);
    Errors().reportDataError(error);
    return error.code;
  }
  openedName_ = name;
  writeFailureReported_ = false;
  readerOpen_ = there;
  ++openCount_;
  return succeed();
}

int TextFileManager::Close() {
  if (openCount_ == 0) return 0;
  if (--openCount_ > 0) return 0;
  // Closing writes the last buffered lines: a failure there is a line lost.
  int rc = writer_.close();
  (void)reader_.close();
  readerOpen_ = false;
  release(holdsLock_);
  return rc != 0 ? writeFailure(rc) : 0;
}

void TextFileManager::Clear() { record_->clear(); }

int TextFileManager::openWriter() {
  if (writer_.isOpen()) return 0;
  return writer_.open(openedName_, TextFile::Mode::Append, recordSize_);
}

int TextFileManager::Add() {
  if (!IsOpen()) return fail(DataOperation::Add, kErrFileNotOpen, true);
  if (int rc = openWriter()) return writeFailure(rc);
  if (int rc = writer_.appendLine(*record_)) return writeFailure(rc);
  return succeed();
}

int TextFileManager::Flush() {
  if (!IsOpen()) return fail(DataOperation::Add, kErrFileNotOpen, true);
  if (!writer_.isOpen()) return succeed();
  if (int rc = writer_.flush()) return writeFailure(rc);
  return succeed();
}

int TextFileManager::writeFailure(int rc) {
  DataError error = datalib::failure(DataOperation::Add, Label(), kErrAccessDenied);
  error.engineCode = rc;
  error.engineMessage = openedName_ + ": " + std::strerror(rc);
  datalib::keepError(error);
  // The first failure tells the user; the flush and close after it only
  // return it, as the file is already known to be incomplete.
  if (!writeFailureReported_) Errors().reportDataError(error);
  writeFailureReported_ = true;
  return error.code;
}

int TextFileManager::readFailure(int rc) {
  DataError error = datalib::failure(DataOperation::Read, Label(), kErrAccessDenied);
  error.engineCode = rc;
  error.engineMessage = rc == reader_.readError() ? readFailureText(reader_) : openedName_ + ": " + std::strerror(rc);
  datalib::keepError(error);
  return error.code;
}

int TextFileManager::openReader() {
  if (writer_.isOpen()) writer_.flush();
  reader_.close();
  readerOpen_ = false;
  if (int rc = reader_.open(openedName_, TextFile::Mode::Read, recordSize_)) return readFailure(rc);
  readerOpen_ = true;
  return 0;
}

int TextFileManager::Set() {
  if (!IsOpen()) return fail(DataOperation::Read, kErrFileNotOpen, false);
  // A reader that has read nothing yet is at the first line already; a
  // named pipe is not opened twice.
  const bool atStart = readerOpen_ && reader_.lineNumber() == 0 && reader_.readError() == 0 && !writer_.isOpen();
  if (!atStart) {
    if (int rc = openReader()) return rc;
  }
  return succeed();
}

int TextFileManager::Next() {
  if (!IsOpen()) return fail(DataOperation::Read, kErrFileNotOpen, false);
  if (!readerOpen_) {
    if (int rc = openReader()) return rc;
  }
  std::string line;
  if (!reader_.readLine(line)) {
    if (int rc = reader_.readError()) return readFailure(rc);
    return fail(DataOperation::Read, kErrRecordNotAvailable, false);
  }
  *record_ = padded(std::move(line), recordSize_);
  return succeed();
}

int TextFileManager::NextLine(std::string_view& line) {
  line = {};
  if (!IsOpen()) return fail(DataOperation::Read, kErrFileNotOpen, false);
  if (!readerOpen_) {
    if (int rc = openReader()) return rc;
  }
  if (!reader_.readLine(line)) {
    if (int rc = reader_.readError()) return readFailure(rc);
    return fail(DataOperation::Read, kErrRecordNotAvailable, false);
  }
  return succeed();
}

// ---------------------------------------------------------------- the two files

thread_local ARCHIVOASCII_Record ARC;
thread_local TextFileManager ACCESS_ARCHIVOASCII{"ARCHIVOASCII", &ARC.RECORD, kArchivoAsciiRecordSize,
                                                  [] { return GLO_ARCHIVOASCII; }, false};
thread_local RelationManager RELATE_ARCHIVOASCII{ACCESS_ARCHIVOASCII};

thread_local ARCHIVODBG_Record ADBG;
thread_local TextFileManager ACCESS_ARCHIVODBG{"ARCHIVODBG", &ADBG.RECORD, kArchivoDbgRecordSize,
                                                [] { return Glo_Dbg_NombreArchivo; }, true};
thread_local RelationManager RELATE_ARCHIVODBG{ACCESS_ARCHIVODBG};

}  // namespace tolv
