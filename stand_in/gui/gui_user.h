// The desktop user: the user seam (UserInterface) for a person at a screen.
// Every window of the model is drawn by a WindowView; when the model asks
// for the next action, the user runs Qt's event loop until the person does
// something (or the window's timer is due, on real time), and hands the
// model what was done. Message boxes, file dialogs, pickers, the stop
// message and the report preview are Qt dialogs.
//
// Lives on the thread that runs the procedure, which must be the thread of
// the QApplication (the procedure runs inside Qt's loop, and Qt runs inside
// the procedure's waits). Not copyable; the views it made go with it.
#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/window.h"
#include "stand_in/gui/window_view.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::gui {

// The runtime's key code of a Qt key press (0 for one it has no code for).
KeyCode keyCodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

class GuiUser : public QObject, public UserInterface {
  Q_OBJECT

 public:
  GuiUser();
  ~GuiUser() override;

  // Timers run on real time: a timer of N hundredths fires N hundredths
  // after the last. A scale of 0.5 halves the wait; 0 fires it as soon as
  // the person has nothing pending (tests).
  void setTimerScale(double scale) { timerScale_ = scale; }
  // Whether shell and program requests are carried out on the desktop
  // (opening a file the system wrote); otherwise they are only recorded.
  void setCarryOutRequests(bool on) { carryOut_ = on; }

  // The view of a window, or of the window that asked last; null when none.
  WindowView* viewOf(const Window& window) const;
  WindowView* currentView() const;
  const Window* currentWindow() const { return current_; }
  // What the user was shown, in the scripted user's form.
  const std::vector<TranscriptEntry>& transcript() const { return transcript_; }

  UserAction nextAction(Window& window) override;
  int answerMessage(const MessageBox& box) override;
  std::optional<std::string> chooseFile(const FileDialog& dialog) override;
  PickAnswer choose(const PickRequest& request) override;
  void windowOpened(const Window& window) override;
  void windowClosed(const Window& window) override;
  void clipboardSet(std::string_view text) override;
  void shellRequested(std::string_view verb, std::string_view target) override;
  void stopShown(std::string_view text) override;
  void reportPrinted(std::string_view name, long lines, bool preview) override;
  void previewReport(const Report& report) override;
  // A person waits on the clock: timers run on real time.
  bool realTime() const override { return true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowView* ensureView(const Window& window);
  void showView(const Window& window);
  // Whether the window takes this key itself (alerted, a control's key, or
  // one of the keys the model gives a meaning).
  bool modelTakes(const Window& window, KeyCode key) const;

  std::map<const Window*, QPointer<WindowView>> views_;
  const Window* current_ = nullptr;
  std::map<const Window*, std::chrono::steady_clock::time_point> lastTimer_;
  std::vector<TranscriptEntry> transcript_;
  bool quitting_ = false;
  double timerScale_ = 1.0;
  bool carryOut_ = false;
};

}  // namespace tolv::gui
