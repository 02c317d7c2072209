// The keys every procedure window answers, pressed on the widgets: the
// identity box and its clipboard text, the window designer and the field
// inspector's yellow label moving from control to control.
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

// Presses the shortcut keys on a running procedure's window and checks what they bring up. One
// test reads the identity box and then the clipboard; the other opens the inspector and walks its
// yellow label over the controls. A key's effect shows only after Qt's loop has run again, so each
// step first waits for the result of the key before it.
constexpr const char* kReceWindow = "P180$PROGRESSWINDOW";

using WindowKeys = GuiTest;

// Presses a key where the person's focus is.
void press(WindowView* view, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // With no child in focus the view itself takes the key.
  QWidget* target = view->focusWidget() ? view->focusWidget() : view;
  QTest::keyClick(target, key, modifiers);
}

// The yellow labels on the window (the inspector's).
std::vector<QLabel*> yellowLabels(WindowView* view) {
  std::vector<QLabel*> found;
  // Hidden labels do not count, so one that was only put out of sight is not taken for a second
  // label.
  for (QLabel* label : view->findChildren<QLabel*>())
    if (label->isVisible() && label->styleSheet().contains("#ffff00")) found.push_back(label);
  return found;
}

TEST_F(WindowKeys, CtrlOneShowsTheIdentityBoxAndCopiesTheIdentity) {
  std::string title, text;
  Robot robot(user_);
  robot
      .then("Ctrl+1 on the window", [&] {
        WindowView* view = viewShowing(kReceWindow);
        if (!view || !view->isActiveWindow()) return false;
        press(view, Qt::Key_1, Qt::ControlModifier);
        return true;
      })
      .then("the identity box", [&] {
        auto* box = modal<QMessageBox>();
        if (!box) return false;
        title = box->windowTitle().toStdString();
        text = box->text().toStdString();
        saveScreenshot(box, "identity_box");
        box->defaultButton()->click();
        return true;
      })
      .then("Esc", [&] {
        WindowView* view = viewShowing(kReceWindow);
        // Any modal widget holds Esc back, so the key goes to the window and not to the box.
        if (!view || modal<QWidget>()) return false;
        press(view, Qt::Key_Escape, Qt::NoModifier);
        return true;
      });
  EXPECT_EQ(run("Export:RECE"), 0);
  EXPECT_TRUE(robot.finished());
  EXPECT_EQ(title, "Datos del procedimiento actual");
  EXPECT_EQ(text, "Procedimiento: Export:RECE - Aplicación: TOLV\n(copiado al portapapeles)");
  // The clipboard has the identity line alone, without the note about copying that the box adds.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Procedimiento: Export:RECE - Aplicación: TOLV");
}

TEST_F(WindowKeys, TheInspectorShowsOneYellowLabelWithTheNameOfEachControlInTurn) {
  int first = 0;            // the control that had the focus when the designer opened
  int label = 0;            // the inspector label's control number
  std::vector<int> named;   // the control each step's label named
  // Gives the number of the control the label names, or 0 while there is no clear answer, which
  // makes the calling step wait.
  auto inspected = [&](WindowView* view) -> int {
    // The label stands where the control it names stands, and names it.
    const Window& window = *user_.currentWindow();
    const std::vector<QLabel*> labels = yellowLabels(view);
    if (labels.size() != 1 || !window.find(label)) return 0;
    for (int n : window.controlNumbers()) {
      const Control& c = window.control(n);
      // Both name and place must agree, so a label with new text at its old place does not pass.
      // The label's own number is left out of the search. A rectangle of 1 by 1 is enough, as only
      // its corner is used.
      if (n != label && labels[0]->text().toStdString() == c.name &&
          labels[0]->pos() == view->units().rect(c.x, c.y, 1, 1).topLeft())
        return n;
    }
    return 0;
  };
  Robot robot(user_);
  robot
      .then("a click into the start date", [&] {
        WindowView* view = viewShowing(kReceWindow);
        if (!view || !view->isActiveWindow()) return false;
        QTest::mouseClick(view->widgetOf(7), Qt::LeftButton);
        return true;
      })
      .then("Ctrl+W on the window", [&] {
        WindowView* view = viewShowing(kReceWindow);
        // The walk starts from the focused control, so Ctrl+W waits until the model has the focus
        // on 7.
        if (!view || view->hasSteps() || user_.currentWindow()->focus() != 7) return false;
        first = user_.currentWindow()->focus();
        // Read before Ctrl+W, while the label is not yet among the window's fields.
        label = user_.currentWindow()->lastField() + 1;
        press(view, Qt::Key_W, Qt::ControlModifier);
        return true;
      });
  const std::vector<std::pair<const char*, Qt::KeyboardModifiers>> moves = {
      {"the first label", Qt::NoModifier},
      {"Ctrl+Shift+Right", Qt::ControlModifier | Qt::ShiftModifier},
      {"Ctrl+Shift+Left", Qt::ControlModifier | Qt::ShiftModifier},
      {"Ctrl+Shift+Left again", Qt::ControlModifier | Qt::ShiftModifier},
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    // i is copied because the step runs after this loop has ended; moves is taken by reference and
    // lives until run() returns.
    robot.then(moves[i].first, [&, i] {
      WindowView* view = viewShowing(kReceWindow);
      if (!view || view->hasSteps()) return false;
      const int n = inspected(view);
      // The same control as last time means the key has not taken effect yet.
      if (n == 0 || (!named.empty() && n == named.back())) return false;
      named.push_back(n);
      if (i == 0) saveScreenshot(view, "field_inspector");
      if (i + 1 < moves.size())
        press(view, i == 0 ? Qt::Key_Right : Qt::Key_Left, moves[i + 1].second);
      else
        press(view, Qt::Key_Escape, Qt::NoModifier);
      return true;
    });
  }
  EXPECT_EQ(run("Export:RECE"), 0);
  EXPECT_TRUE(robot.finished());
  ASSERT_NE(first, 0);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(named, (std::vector<int>{7, 8, 7, 6}));
}

}  // namespace
}  // namespace tolv::gui::testing
