// The runtime's file layer: Windows-style names mapped onto the Linux file
// system, the environment, and line-oriented text files in code page 1252.
//
// A TextFile object belongs to one thread at a time; the free functions are
// thread-safe.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolv {

// A name as the system spells it (".\Ventas.txt", "C:\T\Norvalis\X.txt",
// "/tmp/x") turned into the path the file system is given: every backslash
// becomes a slash, so ".\X.txt" is X.txt in the current folder. A leading
// drive ("C:") is kept as part of the name: "C:\T" maps to "C:/T" relative
// to the current folder, which is what a name with a drive means here.
std::string mapPath(std::string_view systemName);

// The environment. envVar("TEMP") falls back to TMPDIR, then "/tmp" when
// TEMP is unset, as the system reads TEMP for its output folder. Other names
// give "" when unset.
std::string envVar(std::string_view name);
void setEnvVar(std::string_view name, std::string_view value);  // tests and the host

bool fileExists(std::string_view systemName);
// Whether the name is an ordinary file (a link is followed): false for a
// folder, a device (/dev/full), a pipe or a socket, which are never removed
// as if they were an output of the system's own.
bool regularFileExists(std::string_view systemName);
bool directoryExists(std::string_view systemName);
// Creates the folder and its missing parents; an existing folder is success.
bool createDirectory(std::string_view systemName);
// Creates the one folder (its parent must exist) only when nothing of that
// name is there yet, so that two callers never both take it: 0 when made,
// otherwise the errno (EEXIST when the name is taken).
int createNewDirectory(std::string_view systemName);
// Removes an empty folder: 0 when removed or missing, otherwise the errno.
int removeDirectory(std::string_view systemName);
// 0 when the file was removed or did not exist; otherwise the errno of the
// failure (a caller may offer a retry).
int removeFile(std::string_view systemName);
std::string currentDirectory();

// A text file of lines. Lines are UTF-8 in the program and code page 1252 on
// disk; each written line is exactly the text it is given (trailing blanks
// kept) followed by CR LF. Reading takes CR LF, LF and CR alone as line ends
// and gives each line without its end. The file is read in blocks and its
// lines are cut in place; a line holds at most `recordSize` characters: a
// longer one is not read at all, the reading stops there with readError()
// EOVERFLOW and lineNumber() naming it, so a file without line ends (or
// /dev/zero) never fills the memory (a block holds a few records).
// Opening for reading never writes: read-only storage reads, and a named
// pipe without a writer reads as empty instead of waiting.
class TextFile {
 public:
  enum class Mode { Read, Append };

  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;

  // Opens the file; Append creates it when missing. Returns 0 on success,
  // otherwise the errno of the failure (the file is then closed).
  int open(std::string_view systemName, Mode mode, size_t recordSize = 2000);
  bool isOpen() const { return file_ != nullptr; }
  const std::string& name() const { return name_; }
  // Closes the file: 0 when every line appended since open reached it,
  // otherwise the errno of the first failure. Lines are buffered, so a full
  // disk may show only here, when the last of them are written.
  int close();

  // Appends one line; 0 on success, otherwise the errno the C library
  // reports (as soon as it does: when the buffer fills and is written).
  int appendLine(std::string_view utf8Line);
  // Reads the next line into `line`; false at the end of the file or when
  // the reading failed (then readError() is not 0).
  bool readLine(std::string& line);
  // The same without a copy, for readers of millions of lines: `line` views
  // the file's block (or the line's UTF-8 text when it has a character
  // beyond ASCII) and is valid until the next read or the close.
  bool readLine(std::string_view& line);
  // 0 while the reading went well or ended at the end of the file;
  // otherwise EOVERFLOW (a line longer than the record: lineNumber() is its
  // number) or the errno of the failed read. Once set, readLine gives false.
  int readError() const { return readError_; }
  // The record size lines are read with.
  size_t recordSize() const { return recordSize_; }
  // The 1-based number of the last line read (for messages).
  long lineNumber() const { return lineNumber_; }
  // Writes the buffered lines to the file: 0 when every line appended since
  // open reached it, otherwise the errno of the first failure.
  int flush();

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  size_t recordSize_ = 2000;
  long lineNumber_ = 0;
  // The block being read: bytes [begin_, end_) of buffer_ are read from the
  // file and not yet given out as lines.
  std::unique_ptr<char[]> buffer_;
  size_t bufferSize_ = 0;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool atEnd_ = false;     // the file has given its last byte
  bool afterCr_ = false;   // the last line ended at a CR that was the block's last byte: a LF next is its end too
  std::string utf8_;       // the last line, converted, when it was not plain ASCII
  int readError_ = 0;
  int writeError_ = 0;  // the first failed write since open; a later one cannot make the file whole
};

// The message for a failed read of `file`: "<file>, línea N: ..." for a line
// longer than the record, "<file>: <the system's reason>" otherwise.
std::string readFailureText(const TextFile& file);

// Reads a whole file's bytes (no conversion). Empty optional when unreadable.
std::optional<std::string> readFileBytes(std::string_view systemName);
// Writes bytes to a file, replacing it. 0 on success, otherwise an errno.
int writeFileBytes(std::string_view systemName, std::string_view bytes);
// The runtime's file copy: the source's bytes into `target`, replacing a
// file there. 0 on success, otherwise an errno (ENOENT for a missing source,
// EISDIR when either name is a folder). The bytes go to a temporary file
// beside the target that is renamed over it at the end, so a copy that fails
// halfway never leaves a cut target; copying a file onto itself leaves it as
// it is and succeeds.
int copyFile(std::string_view sourceSystemName, std::string_view targetSystemName);

}  // namespace tolv
