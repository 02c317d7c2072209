// The process over a view, its progress steppers, and the report manager
// whose timer drives it.
#include <algorithm>
#include <chrono>
#include <cctype>
#include <string>

#include "platform/classlib.h"

namespace tolv {

namespace {

uint8_t percentBetween(double low, double high, double value) {
  // A range without width cannot be divided by. With both limits at 5, a value of 5 gives 100 and
  // a value of 4 gives 0.
  if (high <= low) return value >= high ? 100 : 0;
  double p = (value - low) * 100.0 / (high - low);
  // The clamp comes before the cast because a double outside the range of uint8_t has no defined
  // conversion. Fractions are cut: 2 between 1 and 4 is 33.3 and gives 33.
  return uint8_t(std::clamp(p, 0.0, 100.0));
}

// The first characters of a text as a number in base 256, so that texts
// compare by it as they sort (case-insensitive).
double textPosition(std::string_view text) {
  double v = 0;
  // Six bytes make 48 bits, which a double still holds exactly; more would start to lose the last
  // ones. A shorter text is filled with zeros, so "AB" comes before "ABA", and texts that differ
  // only after the sixth byte get the same position.
  for (size_t i = 0; i < 6; ++i) {
    unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    v = v * 256 + std::toupper(c);
  }
  return v;
}

}  // namespace

// ---------------------------------------------------------------- steppers

uint8_t StepClass::GetPercentile(const VarRef&) const { return 0; }

void StepLongClass::SetLimit(int64_t low, int64_t high) {
  // The limits may come in either order; percentBetween needs the lower one first.
  low_ = std::min(low, high), high_ = std::max(low, high), limited_ = true;
}

uint8_t StepLongClass::GetPercentile(const VarRef& value) const {
  // Without limits there is no range to measure against, so the answer is 0.
  if (!limited_) return 0;
  return percentBetween(double(low_), double(high_), double(value.toInt()));
}

void StepRealClass::SetLimit(double low, double high) {
  low_ = std::min(low, high), high_ = std::max(low, high), limited_ = true;
}

uint8_t StepRealClass::GetPercentile(const VarRef& value) const {
  if (!limited_) return 0;
  return percentBetween(low_, high_, value.toDecimal().toDouble());
}

void StepStringClass::SetLimit(std::string_view low, std::string_view high) {
  // The limits are kept as positions, not as texts, so each record only needs its own value
  // converted. The two are ordered after the conversion, since the position decides what is lower.
  double a = textPosition(low), b = textPosition(high);
  low_ = std::min(a, b), high_ = std::max(a, b), limited_ = true;
}

uint8_t StepStringClass::GetPercentile(const VarRef& value) const {
  if (!limited_) return 0;
  return percentBetween(low_, high_, textPosition(value.toText()));
}

// ---------------------------------------------------------------- the process

void ProcessClass::Init(ProcessView& view, RelationManager* relation, int percentControl, uint8_t& thermometer,
                        StepClass* stepper, VarRef stepField) {
  // Only the addresses of the view, the thermometer and the stepper are kept, so all of them must
  // outlive the process.
  view_ = &view;
  relation_ = relation;
  PercentControl = percentControl;
  thermometer_ = &thermometer;
  stepper_ = stepper;
  stepField_ = stepField;
  RecordsProcessed = 0;
  // -1 stands for a length not yet known; Open replaces it with the view's count. Next uses the
  // count only when it is above 0.
  RecordsToProcess = -1;
  PercentProgress = 0;
  open_ = ended_ = false;
}

void ProcessClass::Kill() { Close(); }

uint8_t ProcessClass::Open() {
  // Opening twice does no harm: the view is neither reopened nor counted again.
  if (open_) return kLevelBenign;
  if (!view_) return kLevelNotify;
  if (int rc = view_->open(); rc != 0) {
    threadErrorStatus().SetError(rc, "la vista del proceso no se pudo abrir");
    // A failed open also ends the process, so Next gives up at once instead of trying the view
    // again at each call.
    ended_ = true;
    return kLevelNotify;
  }
  open_ = true;
  RecordsToProcess = view_->recordCount();
  return kLevelBenign;
}

void ProcessClass::Close() {
  if (!open_) return;
  view_->close();
  open_ = false;
}

uint8_t ProcessClass::Next() {
  if (ended_) return kLevelNotify;
  // A caller may go straight to Next; the first call opens the view.
  if (!open_ && Open() != kLevelBenign) return kLevelNotify;
  int rc = view_->next();
  if (rc != 0) {
    // The end of the view is the normal way out and leaves no error; any other code is kept for
    // the thread.
    if (rc != kViewEnd) threadErrorStatus().SetError(rc, "la vista del proceso no se pudo leer");
    ended_ = true;
    // With no record processed the progress stays at 0, so an empty run does not look like a
    // finished one.
    if (RecordsProcessed > 0) PercentProgress = 100;
    showProgress();
    Close();
    return kLevelNotify;
  }
  // TakeRecord runs before the count goes up, so while it works RecordsProcessed holds the number
  // of records before the current one.
  uint8_t level = TakeRecord();
  ++RecordsProcessed;
  uint8_t p;
  // A known count is the best measure: 50 records of 200 give 25, and records beyond the count
  // stay at 100. Next best is the stepper, which needs its limits and a bound field.
  if (RecordsToProcess > 0)
    p = uint8_t(std::min<long>(100, RecordsProcessed * 100 / RecordsToProcess));
  else if (stepper_ && stepper_->limited() && stepField_.bound())
    p = stepper_->GetPercentile(stepField_);
  else
    p = uint8_t(std::min<long>(99, RecordsProcessed));  // unknown length: creep, never claim the end
  // A record that was worked on always shows: the thermometer leaves 0.
  PercentProgress = std::max<uint8_t>({PercentProgress, p, uint8_t(1)});
  // Progress is the highest value reached so far, so it never moves back within a run, even when
  // the stepper's field does.
  showProgress();
  // A record can stop the run. The caller sees the same level as at the end of the view, but the
  // progress stays where it was instead of going to 100.
  if (level == kLevelNotify || level == kLevelFatal || level == kLevelCancel) {
    ended_ = true;
    Close();
    return kLevelNotify;
  }
  return kLevelBenign;
}

void ProcessClass::showProgress() {
  if (thermometer_) *thermometer_ = PercentProgress;
  // The text is optional: it needs a window, a control number other than 0 and that control
  // present in the window.
  if (window_ && PercentControl && window_->find(PercentControl))
    window_->setText(PercentControl, std::to_string(PercentProgress) + "% Completed");
}

// ---------------------------------------------------------------- the report manager

uint8_t ReportManager::Init(ProcessClass& process, Report* report, PrintPreviewClass* preview) {
  process_ = &process;
  report_ = report;
  preview_ = preview;
  started_ = false;
  process.SetWindow(&window());
  return kLevelBenign;
}

uint8_t ReportManager::Kill() {
  // WindowManager::Kill sets Dead, so a second call returns here and does not touch the process or
  // the report again.
  if (Dead) return kLevelNotify;
  if (process_) process_->Close();
  if (report_ && report_->isOpen()) report_->close();
  return WindowManager::Kill();
}

uint8_t ReportManager::TakeWindowEvent() {
  // Once the process has ended, further timer events go to the base class, which does nothing with
  // them.
  if (event().code == event::kTimer && process_ && !process_->ended()) {
    if (!started_) {
      // Set before the opening is tried, so the report and the view are opened at the first tick
      // only.
      started_ = true;
      if (report_ && OpenReport() != kLevelBenign) {
        window().post(event::kCloseWindow);
        return kLevelBenign;
      }
      if (process_->Open() != kLevelBenign) {
        // A view that does not open still goes through completion, so the report opened above
        // reaches the closing steps.
        window().post(event::kCompleted);
        return kLevelBenign;
      }
    }
    const long cycle = std::max(1, RecordsPerCycle);
    // On the real clock a cycle per tick would crawl (25 records every tenth
    // of a second): step for most of the interval instead.
    const bool paced = userInterface().realTime() && window().timer() > 0;
    // The timer counts hundredths of a second, so times 10 gives milliseconds; kPaceShare is the
    // percentage of the interval spent on records.
    const auto pace = std::chrono::milliseconds(long(window().timer()) * 10 * kPaceShare / 100);
    const auto slice = std::chrono::milliseconds(TimeSlice);
    const auto start = Now();
    // Without pacing, a tick ends after the cycle's records. With pacing, it needs both the
    // cycle's records and the time of pace. A TimeSlice above 0 ends either kind once it has run
    // out, but at least one record is taken per tick.
    for (long taken = 1;; ++taken) {
      if (process_->Next() != kLevelBenign) {
        window().post(event::kCompleted);
        break;
      }
      if (!paced && taken >= cycle) break;
      // With neither pacing nor a time slice the clock has no say, so it is not read.
      if (!paced && TimeSlice <= 0) continue;
      const auto elapsed = Now() - start;
      if (TimeSlice > 0 && elapsed >= slice) break;
      if (paced && taken >= cycle && elapsed >= pace) break;
    }
    return kLevelBenign;
  }
  return WindowManager::TakeWindowEvent();
}

uint8_t ReportManager::TakeCloseEvent() {
  // The base class goes first because it settles Response: a window closed without completion
  // becomes cancelled there and shows no preview.
  uint8_t rv = WindowManager::TakeCloseEvent();
  if (Response == kRequestCompleted && report_ && report_->isOpen()) AskPreview();
  return rv;
}

void ReportManager::AskPreview() {
  if (!report_) return;
  if (preview_ && !SkipPreview)
    preview_->Display(*report_);
  else
    userInterface().reportPrinted(report_->name(), long(report_->lines().size()), false);
  // The pages go to the printer, the PDF file the host names.
  std::string failure;
  // The printing follows whether or not a preview was shown, and a failure is told to the user
  // without stopping the close.
  if (!printToFile(*report_, &failure))
    message("No se pudo imprimir el informe en " + printFile() + ".|" + failure, "Error", MessageIcon::Exclamation);
  // Closed last, since the preview and the printing still read the report.
  report_->close();
  reportOpened_ = false;
}

uint8_t ReportManager::OpenReport() {
  // A process without a report counts as success, so the caller goes on to open the view.
  if (!report_) return kLevelBenign;
  report_->open();
  reportOpened_ = true;
  return kLevelBenign;
}

}  // namespace tolv
