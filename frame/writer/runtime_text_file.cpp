// The text files written through the runtime's text driver.
#include "frame/writer/runtime_text_file.h"

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

RuntimeTextFile::RuntimeTextFile(std::string_view fullName, uint32_t width) : name_(fullName), width_(width) {
  GLO_ARCHIVOASCII = name_;
  file_.driver = "ASCII";
  file_.name = name_;
  DynamicField line;
  line.label = "Linea";
  line.type = "STRING";
  line.size = width;
  file_.fields.push_back(line);
  if (file_.fixFormat() != 0) stopWithError();
  // The file is made anew: an older one that cannot be deleted shows in
  // the creation that follows.
  if (fileExists(name_)) removeFile(name_);
  if (file_.createFile() != 0) stopWithError();
  if (file_.open(kAccessShared) != 0) stopWithError();
}

RuntimeTextFile::~RuntimeTextFile() {
  if (file_.isOpen()) file_.close();
}

void RuntimeTextFile::add(std::string_view line) {
  file_.clearRecord();
  file_.record[0] = std::string(line);
  if (file_.add() != 0) stopWithError();
}

void RuntimeTextFile::close() {
  if (!file_.isOpen()) return;
  const int flushed = file_.flush();
  file_.close();
  if (flushed != 0) stopWithError();
}

void RuntimeTextFile::stopWithError() {
  std::string text = file_.errorText();
  if (!file_.fileError().empty()) text += " (" + file_.fileError() + ")";
  if (file_.isOpen()) file_.close();
  stop("Archivo " + name_ + ": " + text);
}

}  // namespace tolv
