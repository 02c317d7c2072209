// A procedure's window on the screen: its widgets are of the controls'
// kinds, at their places, with the texts the model gives them; and a run
// driven through the widgets writes the file the scripted run writes.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <map>

#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

// Runs procedures through their real widgets, with a robot that reads and drives them from Qt's
// loop. One test compares each widget with the window's definition and model, one makes the same
// export by script and by hand and compares the results, and one follows the highlight colours as
// the focus moves. Steps are queued before run(), which blocks until the procedure ends, and what
// they stored in local variables is checked after it returns.
constexpr const char* kReceWindow = "P180$PROGRESSWINDOW";

// The Qt class that shows each kind of control the window has.
const std::map<ControlKind, const char*> kWidgetOfKind = {
    {ControlKind::Entry, "QLineEdit"},     {ControlKind::Check, "QCheckBox"},  {ControlKind::Button, "QPushButton"},
    {ControlKind::Progress, "QProgressBar"}, {ControlKind::Prompt, "QLabel"}, {ControlKind::String, "QLabel"},
    {ControlKind::Display, "QLabel"},      {ControlKind::Panel, "QFrame"},
};

// Drops every ampersand, so "&Listo" gives "Listo". Buttons are compared with the marks taken from
// both sides, labels with the marks taken from the model's text only.
QString withoutMarks(const std::string& text) {
  QString out;
  const QString t = QString::fromStdString(text);
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t[i] != '&') out += t[i];
  return out;
}

// Types a value into an entry as a person does: all of it replaced.
void type(QWidget* entry, const QString& text) {
  // A failed ASSERT leaves only this helper; the step that called it goes on.
  auto* edit = qobject_cast<QLineEdit*>(entry);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // With everything selected, the first key typed replaces the old value.
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

using ProcedureWindow = GuiTest;

TEST_F(ProcedureWindow, DrawsEveryControlByItsKindAtItsPlaceWithItsText) {
  bool checked = false;
  Robot robot(user_);
  robot.then("the R.E.C.E. window", [&] {
    WindowView* view = viewShowing(kReceWindow);
    if (!view) return false;
    const Window& window = *user_.currentWindow();
    EXPECT_EQ(view->windowTitle().toStdString(), window.caption());
    const WindowDefinition& definition = windowDefinition(kReceWindow);
    EXPECT_EQ(view->size(), view->units().rect(0, 0, definition.width, definition.height).size());
    for (const Control& c : definition.controls) {
      SCOPED_TRACE("control " + std::to_string(c.number));
      QWidget* widget = view->widgetOf(c.number);
      // The step returns bool, so an ASSERT, which returns nothing, would not compile here; the
      // check below skips a missing widget and lets the other controls be compared.
      EXPECT_NE(widget, nullptr);
      if (!widget) continue;
      // className() is the exact class, so a subclass with its own meta-object would not match.
      // at() throws for a kind the map lacks: a window that gains a new kind of control needs a
      // row there.
      EXPECT_STREQ(widget->metaObject()->className(), kWidgetOfKind.at(c.kind));
      EXPECT_EQ(widget->geometry(), view->units().rect(c.x, c.y, c.width, c.height));
      EXPECT_EQ(widget->isVisible(), window.isVisible(c.number));
      // Check boxes come through here too, being abstract buttons; a control whose model text is
      // empty is not compared.
      if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !window.text(c.number).empty()) {
        EXPECT_EQ(withoutMarks(button->text().toStdString()), withoutMarks(window.text(c.number)));
      }
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        EXPECT_EQ(label->text(), withoutMarks(window.contents(c.number)));
      }
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // (shown without the blanks that fill the field)
        EXPECT_EQ(edit->text(), QString::fromStdString(window.contents(c.number)).trimmed());
      }
    }
    // The start button says what the window's Init made of it.
    EXPECT_EQ(qobject_cast<QPushButton*>(view->widgetOf(23))->text(), "Comenzar");
    saveScreenshot(view, kReceWindow);
    // Shows after the run that the step got to its end.
    checked = true;
    QTest::keyClick(view->widgetOf(7), Qt::Key_Escape);
    return true;
  });
  EXPECT_EQ(run("Export:RECE"), 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(robot.finished());
}

TEST_F(ProcedureWindow, ARunThroughTheWidgetsWritesTheFileOfTheScriptedRun) {
  // The scripted run on a copy of the same database, with its own TEMP.
  const fs::path scripted = folder_ / "scripted";
  fs::create_directories(scripted / "temp");
  // Copied before the widgets' run starts, so both runs begin from the same data.
  fs::copy_file(database_, scripted / "demo.db");
  ASSERT_EQ(shell("TEMP=" + quoted((scripted / "temp").string()) + " " + quoted(TOLV_HOST) +
                  " run Export:RECE --db " + quoted((scripted / "demo.db").string()) +
                  " --set Loc:FechaDesde=2024-03-01 --set Loc:FechaHasta=2024-03-31 --set Loc:Informar_fecha=1"
                  " > " + quoted((scripted / "transcript.txt").string())),
            0);
  const std::string expected = slurp(scripted / "temp/Norvalis/Facturas_Autorizacion.txt");
  // slurp() gives an empty string for a file it cannot open, so without this two missing files
  // would count as equal.
  ASSERT_FALSE(expected.empty());

  std::string endBox;
  Robot robot(user_);
  robot
      .then("the dates typed", [&] {
        WindowView* view = viewShowing(kReceWindow);
        if (!view || !view->isActiveWindow()) return false;
        // The same days as the scripted run's 2024-03-01 and 2024-03-31, written day first as the
        // entry takes them.
        type(view->widgetOf(7), "01/03/2024");
        type(view->widgetOf(9), "31/03/2024");
        // Leaving the second date completes it, as moving on to the second completed the first.
        QTest::keyClick(view->widgetOf(9), Qt::Key_Tab);
        return true;
      })
      .then("the invoice dates ticked", [&] {
        WindowView* view = viewShowing(kReceWindow);
        // hasSteps() is true while the view still has queued work, so the step waits for the typed
        // dates to be dealt with first.
        if (!view || view->hasSteps()) return false;
        auto* check = qobject_cast<QCheckBox*>(view->widgetOf(17));
        // A click toggles, so a box already ticked is left alone. The point 4 pixels in at half
        // height falls on the box itself; the centre of a wide widget may lie beyond its text,
        // where a click does nothing.
        if (!check->isChecked()) QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        return true;
      })
      .then("the start button pressed", [&] {
        WindowView* view = viewShowing(kReceWindow);
        if (!view || view->hasSteps()) return false;
        // The start waits until the tick shows, as the scripted run sets the same option.
        if (!qobject_cast<QCheckBox*>(view->widgetOf(17))->isChecked()) return false;
        QTest::mouseClick(view->widgetOf(23), Qt::LeftButton);
        return true;
      })
      .then("the end box answered", [&] {
        auto* box = modal<QMessageBox>();
        if (!box) return false;
        // Read before the click below, which closes the box.
        endBox = box->windowTitle().toStdString() + ": " + box->text().toStdString();
        saveScreenshot(box, "Export_RECE_end_box");
        box->defaultButton()->click();
        return true;
      });
  EXPECT_EQ(run("Export:RECE"), 0);
  EXPECT_TRUE(robot.finished());
  EXPECT_FALSE(endBox.empty());
  EXPECT_EQ(slurp(folder_ / "temp/Norvalis/Facturas_Autorizacion.txt"), expected);
  // The desktop was shown what the scripted user was.
  std::string transcript;
  for (const TranscriptEntry& entry : user_.transcript()) transcript += entry.printLine() + "\n";
  // (The end box names the folder of its own run.)
  std::string shown = slurp(scripted / "transcript.txt");
  const std::string theirs = (scripted / "temp").string(), ours = (folder_ / "temp").string();
  // Turns the scripted run's ".../scripted/temp" into this run's ".../temp". The search goes on
  // after the inserted path, so each occurrence is replaced once and inserted text is not searched
  // again.
  for (size_t at = shown.find(theirs); at != std::string::npos; at = shown.find(theirs, at + ours.size()))
    shown.replace(at, theirs.size(), ours);
  EXPECT_EQ(transcript, shown);
}

TEST_F(ProcedureWindow, TheFocusedControlTakesTheHighlightersColoursAndGivesThemBack) {
  std::string first, moved, restored;
  int from = 0;
  Robot robot(user_);
  robot
      .then("the window's first field highlighted", [&] {
        WindowView* view = viewShowing("P108$PROGRESSWINDOW");
        if (!view || !view->isActiveWindow()) return false;
        const Window& window = *user_.currentWindow();
        from = window.focus();
        const QColor colour = modelColor(window.control(from).color);
        // No colour in the model yet means the highlight is not there; the step is tried again.
        if (!colour.isValid()) return false;
        first = view->widgetOf(from)->styleSheet().contains(colour.name()) ? "painted" : "plain";
        QTest::mouseClick(view->widgetOf(20), Qt::LeftButton);
        return true;
      })
      .then("the send number highlighted", [&] {
        WindowView* view = viewShowing("P108$PROGRESSWINDOW");
        // Waits for the model's focus, not only the widget's, before the colours are read.
        if (!view || view->hasSteps() || user_.currentWindow()->focus() != 20) return false;
        const QColor colour = modelColor(user_.currentWindow()->control(20).color);
        // The conditional covers the whole && expression: "painted" needs both a valid colour in
        // the model and that colour in the widget's style sheet.
        moved = colour.isValid() && view->widgetOf(20)->styleSheet().contains(colour.name()) ? "painted" : "plain";
        // The field left behind must be clear on both sides, with no colour in the model and no
        // style sheet on the widget.
        restored = user_.currentWindow()->control(from).color == kColorNone && view->widgetOf(from)->styleSheet().isEmpty()
                       ? "plain"
                       : "painted";
        QTest::keyClick(view, Qt::Key_Escape);
        return true;
      });
  EXPECT_EQ(run("Export:Planilla:PAMI"), 0);
  EXPECT_TRUE(robot.finished());
  EXPECT_EQ(first, "painted");
  EXPECT_EQ(moved, "painted");
  EXPECT_EQ(restored, "plain");
}

}  // namespace
}  // namespace tolv::gui::testing
