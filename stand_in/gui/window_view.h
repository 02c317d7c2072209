// One window of the model on the screen: a Qt widget per control, placed at
// the control's geometry (dialog units mapped to pixels through the window
// font's metrics), showing what the model holds (texts, the variables
// through their pictures, states, colours, rows with their height and grid
// lines, tips, the thermometer, the shown tab, the drawing layer; and, in a
// status bar under the controls of a window whose controls have status
// texts, the text of the control that has the focus) and turning what the
// person does into steps the model takes when it next asks for an action.
//
// A view belongs to the GUI thread, which is the thread that runs the
// procedure; it reads its Window only in refresh() and hands it to the steps
// the user runs, never on its own.
#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/window.h"

class QButtonGroup;
class QStatusBar;
class QTabBar;

namespace tolv::gui {

// Dialog units to pixels for one font: a horizontal unit is a quarter of the
// font's average character width, a vertical one an eighth of its height.
struct DialogUnits {
  double baseX = 6;  // average character width, pixels
  double baseY = 13; // character height, pixels
  static DialogUnits of(const QFont& font);
  int x(int units) const;
  int y(int units) const;
  QRect rect(int x, int y, int width, int height) const;
};

// The font a definition names ("Microsoft Sans Serif" 8), or the screen's
// own when the name is not installed.
QFont windowFont(const std::string& name, int pointSize);

// A colour of the model (0BBGGRRh) as Qt's; kColorNone gives an invalid one.
QColor modelColor(int32_t color);

// What the person did, to be taken by the model at its next request.
using Step = std::function<void(Window&)>;

class WindowView : public QWidget {
  Q_OBJECT

 public:
  explicit WindowView(const Window& window, QWidget* parent = nullptr);
  ~WindowView() override;

  // Brings the widgets up to date with the model: controls created or
  // destroyed since, texts, contents, states, colours, focus, the drawing
  // layer. Typing in progress is kept.
  void refresh(const Window& window);
  // The model's window has gone; the view stops reading it.
  void detach();
  bool attached() const { return attached_; }

  // The steps the person's actions queued, oldest first.
  bool hasSteps() const { return !steps_.empty(); }
  Step takeStep();
  // Queues a step (also used for keys the view caught).
  void queue(Step step);

  // The widget of a control (a tab's is its sheet's tab bar), or null.
  QWidget* widgetOf(int control) const;
  // A tab's index in its sheet's tab bar; -1 for any other control.
  int tabIndexOf(int control) const;
  const DialogUnits& units() const { return units_; }
  // The status bar, once a control of the window has a status text; null
  // before.
  QStatusBar* statusBar() const { return status_; }
  // The control that a widget (or one of its children) shows; 0 when none.
  int controlOfWidget(const QWidget* widget) const;
  // Commits text the person typed into an entry and has not left yet.
  void commitEdits();

 signals:
  // A step was queued: the model may take it.
  void stepQueued();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The window that becomes the active one again tells the model so (its
  // gain-focus event), as when the person comes back to it.
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Shown {
    ControlKind kind = ControlKind::String;
    QPointer<QWidget> widget;
    int tabIndex = -1;      // tabs: their index in the sheet's bar
    int sheet = 0;          // tabs: the sheet
    std::string lastText;   // what refresh last put in an editable widget
    std::string style;      // the style sheet last set
    std::vector<std::string> rows;
  };

  void reconcile(const Window& window);
  void showStatusText(const Window& window);
  QWidget* create(const Window& window, const Control& control);
  void update(const Window& window, const Control& control, Shown& shown);
  void connectEdits(int number, QWidget* widget, const Control& control);
  void queueSet(int number, const std::string& variable, const std::string& value, const std::string& picture);
  void queueFocus(int number);
  void queueRowChosen(int number, int index, const std::string& use, const std::string& row);
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::map<int, Shown> shown_;
  std::map<int, QButtonGroup*> optionGroups_;
  std::deque<Step> steps_;
  std::vector<Drawing> drawings_;
  QStatusBar* status_ = nullptr;
  DialogUnits units_;
  QFont font_;
  bool attached_ = true;
  bool syncing_ = false;
  bool wasActive_ = false;  // it has been the active window once (the model knows of the first time)  // refresh() is moving widgets: their signals are not the person's
};

}  // namespace tolv::gui
