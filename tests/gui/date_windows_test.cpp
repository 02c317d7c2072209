// The date-range and calendar windows on the screen, opened from a
// procedure's calendar button: a month button, a day picked on the calendar
// and the accepted range back in the procedure's fields.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

using DateWindows = GuiTest;

// Drives a procedure, its date-range window and the calendar through scripted mouse and key
// events. The steps are queued on a Robot before the procedure runs, and each returns false while
// its window is not ready. Texts read along the way go into local variables, which are compared
// once the run has ended. entryText reads those fields and needs the number of a control drawn as
// a QLineEdit, since the cast's result is used unchecked.
QString entryText(WindowView* view, int control) { return qobject_cast<QLineEdit*>(view->widgetOf(control))->text(); }

TEST_F(DateWindows, TheRangeChosenWithAMonthButtonAndTheCalendarReachesTheProcedure) {
  QString rangeAfterMonth, rangeAfterDay, procedureDates;
  Robot robot(user_);
  robot
      .then("the calendar button of the procedure", [&] {
        WindowView* view = viewShowing("P180$PROGRESSWINDOW");
        if (!view || !view->isActiveWindow()) return false;
        QTest::mouseClick(view->widgetOf(5), Qt::LeftButton);
        return true;
      })
      .then("a start date typed, then the month before", [&] {
        WindowView* view = viewShowing("P5$WINDOWRANGODEFECHAS");
        if (!view) return false;
        saveScreenshot(view, "date_range_window");
        auto* from = qobject_cast<QLineEdit*>(view->widgetOf(2));
        from->setFocus();
        // Selecting the old text makes the typed date replace it instead of being inserted into
        // it.
        from->selectAll();
        QTest::keyClicks(from, "15/03/2026");
        QTest::mouseClick(view->widgetOf(7), Qt::LeftButton);
        return true;
      })
      .then("the month before shown, then the start date's calendar", [&] {
        WindowView* view = viewShowing("P5$WINDOWRANGODEFECHAS");
        // The click's effect may still be queued, so the step waits until no steps are pending and
        // the end date shows the typed year. From 15/03/2026 the month before gives 01/02/2026 to
        // 28/02/2026.
        if (!view || view->hasSteps() || !entryText(view, 5).contains("2026")) return false;
        rangeAfterMonth = entryText(view, 2) + " " + entryText(view, 5);
        QTest::mouseClick(view->widgetOf(3), Qt::LeftButton);
        return true;
      })
      .then("the 14th picked on the calendar", [&] {
        WindowView* view = viewShowing("P1$WINDOWCALENDARIO");
        if (!view) return false;
        saveScreenshot(view, "calendar_window");
        // Day buttons are found by their text, so disabled or hidden ones that also read 14 are
        // passed over.
        for (QPushButton* day : view->findChildren<QPushButton*>())
          if (day->text() == "14" && day->isEnabled() && day->isVisible()) {
            QTest::mouseClick(day, Qt::LeftButton);
            return true;
          }
        ADD_FAILURE() << "no button for the 14th";
        // Returning true after the failure lets the script move on rather than try this step
        // again.
        return true;
      })
      .then("the range accepted", [&] {
        WindowView* view = viewShowing("P5$WINDOWRANGODEFECHAS");
        if (!view || view->hasSteps()) return false;
        // The calendar was opened for the start date, so 01/02 becomes 14/02 and the end stays at
        // 28/02/2026.
        rangeAfterDay = entryText(view, 2) + " " + entryText(view, 5);
        QTest::mouseClick(view->widgetOf(13), Qt::LeftButton);
        return true;
      })
      .then("the dates in the procedure's fields", [&] {
        WindowView* view = viewShowing("P180$PROGRESSWINDOW");
        // An empty start field means the accepted range has not come back yet.
        if (!view || view->hasSteps() || entryText(view, 7).isEmpty()) return false;
        procedureDates = entryText(view, 7) + " " + entryText(view, 9);
        // Escape leaves the procedure's window, so that the run below can return.
        QTest::keyClick(view, Qt::Key_Escape);
        return true;
      });
  EXPECT_EQ(run("Export:RECE"), 0);
  EXPECT_TRUE(robot.finished());
  EXPECT_EQ(rangeAfterMonth, "01/02/2026 28/02/2026");
  EXPECT_EQ(rangeAfterDay, "14/02/2026 28/02/2026");
  EXPECT_EQ(procedureDates, "14/02/2026 28/02/2026");
}

}  // namespace
}  // namespace tolv::gui::testing
