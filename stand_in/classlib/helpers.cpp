// The small class-library helpers: translator, resizer, fuzzy matcher, file
// selection and print preview.
#include <string>

#include "platform/classlib.h"

namespace tolv {

// ---------------------------------------------------------------- translator

TranslatorClass::TranslatorClass() = default;
TranslatorClass::~TranslatorClass() = default;

void TranslatorClass::Init() {}

void TranslatorClass::Kill() {
  // Once the table is cleared, Translate gives every text back as it came until entries are added
  // again.
  std::lock_guard lock(mutex_);
  table_.clear();
}

void TranslatorClass::AddTranslation(std::string_view text, std::string_view translation) {
  std::lock_guard lock(mutex_);
  // Adding the same text again replaces its earlier translation. The lookup is by the exact
  // characters, so a different case or an extra blank makes another entry.
  table_[std::string(text)] = std::string(translation);
}

std::string TranslatorClass::Translate(std::string_view text) const {
  std::lock_guard lock(mutex_);
  auto f = table_.find(std::string(text));
  // A text without an entry comes back unchanged, so a caller need not ask first whether a
  // translation exists.
  return f == table_.end() ? std::string(text) : f->second;
}

size_t TranslatorClass::size() const {
  std::lock_guard lock(mutex_);
  return table_.size();
}

void TranslatorClass::TranslateWindow(Window& window) const {
  // The lock is taken inside each Translate, not over the whole window: mutex_ is not held here,
  // and holding it would make those calls lock it twice.
  window.setCaption(Translate(window.caption()));
  for (int n : window.controlNumbers()) {
    Control& c = window.control(n);
    // Blank texts are skipped, so an entry for the empty text cannot fill controls that show
    // nothing.
    if (!c.text.empty()) c.text = Translate(c.text);
    if (!c.tip.empty()) c.tip = Translate(c.tip);
    if (!c.msg.empty()) c.msg = Translate(c.msg);
  }
}

void TranslatorClass::TranslateReport(Report& report) const {
  for (int n : report.controlNumbers()) {
    Control& c = report.control(n);
    if (!c.text.empty()) c.text = Translate(c.text);
  }
}

// ---------------------------------------------------------------- the others

void WindowResizeClass::Init(uint8_t appStrategy, bool, bool) {
  strategy_ = appStrategy;
  inited_ = true;
}

void FuzzyClass::SetOption(int option, int value) {
  std::lock_guard lock(mutex_);
  options_[option] = value;
}

int FuzzyClass::Option(int option) const {
  std::lock_guard lock(mutex_);
  auto f = options_.find(option);
  // An option that was never set reads as 0, the same as one set to 0.
  return f == options_.end() ? 0 : f->second;
}

void SelectFileClass::AddMask(std::string_view description, std::string_view pattern) {
  // The mask is one flat list of description and pattern pairs: "Text", "*.txt" and then "All",
  // "*.*" give "Text|*.txt|All|*.*".
  if (!mask_.empty()) mask_ += "|";
  mask_ += std::string(description) + "|" + std::string(pattern);
}

void SelectFileClass::SetMask(std::string_view description, std::string_view pattern) {
  mask_.clear();
  AddMask(description, pattern);
}

std::string SelectFileClass::Ask(bool) {
  FileDialog d;
  d.title = WindowTitle;
  d.mask = mask_;
  d.initial = DefaultFile;
  d.save = Save;
  d.directory = Directory;
  // When the dialog gives no file the answer is an empty string, so callers test for that.
  return fileDialog(d).value_or("");
}

uint8_t PrintPreviewClass::Display(Report& report) {
  userInterface().previewReport(report);
  return 0;
}

}  // namespace tolv
