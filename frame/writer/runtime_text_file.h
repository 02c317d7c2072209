// A text file written beside the export-file writer, through the runtime's
// text driver "ASCII": a file defined at run time with one text field of the
// line's width, so that every line has exactly that width, trailing blanks
// kept, before its CR LF, in code page 1252. The gross-income designs that
// write files of their own and the electronic-invoice header file use it.
//
// A file that cannot be created, opened, added to or closed ends the
// procedure with the runtime's stop message naming the file and the error
// text: a procedure never goes on writing into a file that is not there.
//
// One object per file, on the calling thread; it owns its runtime file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/dynamic_files.h"

namespace tolv {

class RuntimeTextFile {
 public:
  // Defines the file named `fullName` with one field of `width`
  // characters, deletes an older file of that name, creates the file and
  // opens it for reading and writing (others may only read), and leaves the
  // name in GLO:ARCHIVOASCII.
  RuntimeTextFile(std::string_view fullName, uint32_t width);
  // Closes the file when it is still open.
  ~RuntimeTextFile();
  RuntimeTextFile(const RuntimeTextFile&) = delete;
  RuntimeTextFile& operator=(const RuntimeTextFile&) = delete;

  // Adds one line, held in the field's width: a shorter line is filled
  // with blanks, a longer one cut.
  void add(std::string_view line);
  // Writes what is pending and closes the file; what the disk refuses
  // shows here, before the caller reports the file as written.
  void close();

  const std::string& name() const { return name_; }
  uint32_t width() const { return width_; }

 private:
  [[noreturn]] void stopWithError();

  RuntimeDynamicFile file_;
  std::string name_;
  uint32_t width_;
};

}  // namespace tolv
