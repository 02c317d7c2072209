// The desktop user: waits for the person inside the model's requests.
#include "stand_in/gui/gui_user.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>

#include "stand_in/gui/gui_dialogs.h"

namespace tolv::gui {

// Qt numbers letters and digits by their ASCII codes, so these pass through unchanged, and
// function keys are counted from F1: Key_F3 - Key_F1 + 1 is 3. The modifiers are then added as
// bits, so Ctrl+A becomes 41h with kCtrl set.
KeyCode keyCodeOf(int key, Qt::KeyboardModifiers modifiers) {
  KeyCode code = 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) code = KeyCode(key);  // 41h..5Ah, as the runtime's
  else if (key >= Qt::Key_0 && key <= Qt::Key_9) code = KeyCode(key);
  else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) code = keyF(key - Qt::Key_F1 + 1);
  else {
    switch (key) {
      case Qt::Key_Escape: code = kKeyEsc; break;
      case Qt::Key_Return:
      case Qt::Key_Enter: code = kKeyEnter; break;
      case Qt::Key_Tab: code = kKeyTab; break;
      // Qt reports Shift+Tab as a key of its own. Turning it back into Tab with Shift gives the
      // code that modelTakes looks for.
      case Qt::Key_Backtab: code = kKeyTab, modifiers |= Qt::ShiftModifier; break;
      case Qt::Key_Space: code = kKeySpace; break;
      case Qt::Key_Left: code = kKeyLeft; break;
      case Qt::Key_Up: code = kKeyUp; break;
      case Qt::Key_Right: code = kKeyRight; break;
      case Qt::Key_Down: code = kKeyDown; break;
      case Qt::Key_PageUp: code = 0x21; break;
      case Qt::Key_PageDown: code = 0x22; break;
      case Qt::Key_End: code = 0x23; break;
      case Qt::Key_Home: code = 0x24; break;
      case Qt::Key_Insert: code = 0x2D; break;
      case Qt::Key_Delete: code = 0x2E; break;
      // Returns before the modifiers are added, so an unknown key, or Shift pressed alone, is
      // exactly 0, the value eventFilter lets through to Qt.
      default: return 0;
    }
  }
  if (modifiers & Qt::ShiftModifier) code |= kShift;
  if (modifiers & Qt::ControlModifier) code |= kCtrl;
  if (modifiers & Qt::AltModifier) code |= kAlt;
  return code;
}

// The filter sits on the application, so it sees a key before the widget with the focus does. The
// QApplication must therefore exist before this object. Quitting just sets a flag, which
// nextAction reads on its next turn.
GuiUser::GuiUser() {
  qApp->installEventFilter(this);
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { quitting_ = true; });
}

// A view already deleted elsewhere has a null QPointer here and is skipped, so it is not deleted
// twice.
GuiUser::~GuiUser() {
  qApp->removeEventFilter(this);
  for (auto& [window, view] : views_)
    if (view) delete view.data();
}

// Null means either that no view was made for the window or that its widget is gone; ensureView
// makes a new one in both cases.
WindowView* GuiUser::viewOf(const Window& window) const {
  auto found = views_.find(&window);
  return found == views_.end() ? nullptr : found->second.data();
}

WindowView* GuiUser::currentView() const { return current_ ? viewOf(*current_) : nullptr; }

WindowView* GuiUser::ensureView(const Window& window) {
  if (WindowView* view = viewOf(window)) return view;
  auto* view = new WindowView(window);
  views_[&window] = view;
  return view;
}

void GuiUser::showView(const Window& window) {
  WindowView* view = ensureView(window);
  // Only the window that asks takes input: the ones under it wait, as a
  // modal window's owners do.
  for (auto& [other, shown] : views_)
    if (shown) shown->setEnabled(shown == view);
  // nextAction comes through here at each request, so a window already on screen is not activated
  // again and does not take the focus from elsewhere.
  if (!view->isVisible()) {
    view->show();
    view->activateWindow();
  }
}

void GuiUser::windowOpened(const Window& window) {
  transcript_.push_back(TranscriptEntry::window(window.caption()));
  // Drawn now, shown when it first waits for the person: a picker's list
  // window is answered by the picker dialog and never shown itself.
  ensureView(window);
}

// The order matters: detaching first drops the queued steps and stops later ones, so nothing of
// this view reaches a model window that is going away. deleteLater keeps the widget alive while
// code of its own may still be on the call stack.
void GuiUser::windowClosed(const Window& window) {
  auto found = views_.find(&window);
  if (found != views_.end()) {
    if (WindowView* view = found->second.data()) {
      view->detach();
      view->hide();
      view->deleteLater();
    }
    views_.erase(found);
  }
  // The maps are keyed by address, so a stale entry would pass its time on to a later window
  // allocated at the same place.
  lastTimer_.erase(&window);
  if (current_ == &window) current_ = nullptr;
  // showView disabled this window while the closed one was asking, so it gets its input back here.
  if (Window* below = topWindow())
    if (WindowView* view = viewOf(*below)) view->setEnabled(true);
}

bool GuiUser::modelTakes(const Window& window, KeyCode key) const {
  switch (key) {
    case kKeyEsc:
    case kKeyTab:
    case kShift | kKeyTab:
    case kKeyEnter: return true;
    default: break;
  }
  if (window.alerted(key)) return true;
  // Keys alerted on a control count while that control has the focus.
  if (const Control* focused = window.find(window.focus()))
    for (const auto& [slot, alerted] : focused->alerts)
      if (alerted == key) return true;
  // A control's own key counts when the control can take the focus now; otherwise the key stays
  // with Qt's widgets.
  for (int number : window.controlNumbers())
    if (window.control(number).key == key && window.canFocus(number)) return true;
  return false;
}

// Returning true swallows the key, so the widget does not act on it as well. Keys the model does
// not take go on to Qt, which is how ordinary typing reaches the fields.
bool GuiUser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !current_) return QObject::eventFilter(watched, event);
  WindowView* view = currentView();
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys count when they go to the asking window's view or a widget in it. isAncestorOf stops at
  // window borders, so a message box or picker whose parent is the view keeps its own keys.
  if (!view || !widget || !view->isEnabled() || (widget != view && !view->isAncestorOf(widget)))
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const KeyCode code = keyCodeOf(key->key(), key->modifiers());
  if (code == 0 || !modelTakes(*current_, code)) return QObject::eventFilter(watched, event);
  // What was typed counts before the key that follows it.
  view->commitEdits();
  // The key is queued rather than handed over here, so the model handles it in nextAction and not
  // inside Qt's event delivery.
  view->queue([code](Window& window) { window.userKey(code); });
  return true;
}

// Each turn redraws the view, lets Qt deliver events, then runs one queued step against the
// window. Control returns to the model when a step has left events in the window's queue or closed
// it, when the timer is due, or when the application quits; otherwise the loop blocks until
// something happens.
UserAction GuiUser::nextAction(Window& window) {
  current_ = &window;
  showView(window);
  WindowView* view = viewOf(window);
  auto& last = lastTimer_[&window];
  // A new map entry holds the zero time point, so the first timer interval counts from the
  // window's first wait.
  if (last == std::chrono::steady_clock::time_point{}) last = std::chrono::steady_clock::now();
  // Returned when the window has already been acted on here, by a step or by closing it, so the
  // action itself carries nothing more.
  UserAction wait;
  wait.kind = UserAction::Kind::Wait;
  wait.count = 0;
  for (;;) {
    view->refresh(window);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (quitting_) {
      // The desktop is going away: the window closes as its close box would.
      window.close();
      return wait;
    }
    if (view->hasSteps()) {
      Step step = view->takeStep();
      try {
        step(window);
      } catch (const ScriptError&) {
        // What the window refuses (a value not of the field's kind, a
        // control that is off): the person hears it and the field shows
        // the model's value again.
        QApplication::beep();
      }
      // A step that neither closed the window nor left an event, such as a refused value, goes
      // round again so that refresh shows the model's state. After a close the view is not touched
      // again.
      if (!window.queueEmpty() || window.isClosed()) return wait;
      continue;
    }
    // Read anew each turn, since a step may have changed or stopped the timer.
    const int timer = window.timer();
    QEventLoop loop;
    QTimer due;
    due.setSingleShot(true);
    connect(view, &WindowView::stepQueued, &loop, &QEventLoop::quit);
    connect(&due, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timer > 0) {
      const auto now = std::chrono::steady_clock::now();
      // A hundredth of a second is 10000 microseconds: a timer of 50 at scale 0.5 is due 250000
      // microseconds, a quarter second, after the last one.
      const auto at = last + std::chrono::microseconds(long(timer * 10000.0 * timerScale_));
      if (now >= at) {
        // The next interval counts from now, not from when the timer was due, so a long delay
        // gives one late firing and not a burst of missed ones.
        last = now;
        return UserAction{};  // nothing from the person: the timer fires
      }
      // The cast cuts off part of a millisecond, and the extra one keeps the loop from waking just
      // too early: 2.7 ms left starts a 3 ms timer.
      due.start(int(std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count()) + 1);
    }
    // A step queued before the loop runs has already sent its signal and would not wake it, so
    // both conditions are tested right before blocking.
    if (!view->hasSteps() && !quitting_) loop.exec();
  }
}

// The top window is shown first so the person sees what the message is about, even if that window
// has not waited for input yet.
int GuiUser::answerMessage(const MessageBox& box) {
  if (Window* top = topWindow()) showView(*top);
  const int answer = showMessageBox(box, currentView());
  transcript_.push_back(TranscriptEntry::message(box, answer));
  return answer;
}

std::optional<std::string> GuiUser::chooseFile(const FileDialog& dialog) {
  std::optional<std::string> path = showFileDialog(dialog, currentView());
  // The transcript records a cancelled dialog as an empty path, while the caller gets no value.
  transcript_.push_back(TranscriptEntry::file(dialog.title, path.value_or("")));
  return path;
}

PickAnswer GuiUser::choose(const PickRequest& request) {
  // The picker's list window is the top one: its list holds the rows.
  std::vector<std::string> rows;
  if (Window* top = topWindow())
    for (int number : top->controlNumbers()) {
      const Control& c = top->control(number);
      // The first list or drop list found supplies the rows; without one the picker opens empty.
      if (c.kind == ControlKind::List || c.kind == ControlKind::DropList) {
        rows = c.rows;
        break;
      }
    }
  // The picker's own list window may never have been shown, so the parent is the window that last
  // asked for input, if there is one.
  PickAnswer answer = showPicker(request, rows, current_ ? currentView() : nullptr);
  transcript_.push_back(TranscriptEntry::pick(request.picker, answer.ids));
  return answer;
}

void GuiUser::clipboardSet(std::string_view text) {
  // A string_view need not end in a null character, so the length is passed along.
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  transcript_.push_back(TranscriptEntry::clipboard(std::string(text)));
}

void GuiUser::shellRequested(std::string_view verb, std::string_view target) {
  transcript_.push_back(TranscriptEntry::shell(std::string(verb), std::string(target)));
  const TranscriptEntry& entry = transcript_.back();
  // Only a file or folder is opened for the person, with the desktop's own
  // viewer; a command line is never run from here.
  if (!carryOut_ || entry.verb == "Run" || entry.text.empty()) return;
  QString path = QString::fromStdString(entry.text);
  // QUrl::fromLocalFile is given forward slashes, so "datos\a.pdf" becomes "datos/a.pdf".
  path.replace('\\', '/');
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void GuiUser::stopShown(std::string_view text) {
  // Recorded before the box opens, so the transcript already holds the stop while the person reads
  // it.
  transcript_.push_back(TranscriptEntry::stop(std::string(text)));
  MessageBox box;
  box.caption = "Stop";
  box.text = std::string(text);
  box.icon = MessageIcon::Stop;
  box.buttons = {std::string(kButtonsOk)};
  showMessageBox(box, currentView());
}

void GuiUser::reportPrinted(std::string_view name, long lines, bool preview) {
  transcript_.push_back(TranscriptEntry::report(std::string(name), lines, preview));
}

void GuiUser::previewReport(const Report& report) {
  // The preview goes into the transcript through reportPrinted, with its count of lines, before
  // the dialog blocks.
  reportPrinted(report.name(), long(report.lines().size()), true);
  showReportPreview(report, currentView());
}

}  // namespace tolv::gui
