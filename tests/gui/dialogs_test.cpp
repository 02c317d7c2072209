// The desktop's dialogs: a sibling library's picker opened from a
// procedure's lookup button, the report preview's pages, and the file
// dialog's filters made from the runtime's masks.
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "stand_in/gui/gui_dialogs.h"
#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

using Dialogs = GuiTest;

// Exercises the desktop dialogs while they are modal: a Robot step queued beforehand finds the
// open dialog, acts on it and closes it, which lets the blocking call return. The pickers and the
// file dialog are judged by the answer they give back, the preview by its contents and the
// transcript. The last test needs no window and checks how masks turn into filters.
TEST_F(Dialogs, APickerOffersTheListRowsAndItsChoiceReachesTheField) {
  std::string chosen, shownInField;
  int rows = 0;
  Robot robot(user_);
  robot
      .then("the voucher type lookup", [&] {
        WindowView* view = viewShowing("P108$PROGRESSWINDOW");
        if (!view || !view->isActiveWindow()) return false;
        QTest::mouseClick(view->widgetOf(11), Qt::LeftButton);
        return true;
      })
      .then("a row picked", [&] {
        auto* picker = modal<QDialog>();
        if (!picker || picker->objectName() != "picker") return false;
        auto* list = picker->findChild<QListWidget*>("rows");
        rows = list->count();
        // With no rows there is no current item to read, so the picker is cancelled and the row
        // count assertion after the run reports the failure.
        if (rows == 0) {
          picker->reject();
          return true;
        }
        saveScreenshot(picker, "picker");
        // Taking the last row shows that the selection made here is what counts, unless the list
        // has a single row.
        list->setCurrentRow(rows - 1);
        // The id is the text before the first " - ", so a row such as "01 - Factura A" gives "01".
        chosen = list->currentItem()->text().section(" - ", 0, 0).trimmed().toStdString();
        picker->findChild<QPushButton*>("accept")->click();
        return true;
      })
      .then("the id in the field", [&] {
        WindowView* view = viewShowing("P108$PROGRESSWINDOW");
        // Waits for queued steps to finish, because the field may not show the chosen id before
        // then.
        if (!view || view->hasSteps()) return false;
        shownInField = qobject_cast<QLineEdit*>(view->widgetOf(13))->text().trimmed().toStdString();
        QTest::keyClick(view, Qt::Key_Escape);
        return true;
      });
  EXPECT_EQ(run("Export:Planilla:PAMI"), 0);
  EXPECT_TRUE(robot.finished());
  ASSERT_GT(rows, 0);
  EXPECT_EQ(shownInField, chosen);
  std::string picks;
  // The choice must also be recorded in the transcript, as a pick entry whose line ends in the
  // chosen id.
  for (const TranscriptEntry& entry : user_.transcript())
    if (entry.kind == TranscriptEntry::Kind::Pick) picks += entry.printLine() + "\n";
  EXPECT_NE(picks.find(" -> " + chosen + "\n"), std::string::npos) << picks;
}

TEST_F(Dialogs, TheReportPreviewShowsThePrintedPages) {
  Report report("CBTES_LOTES$RPT");
  report.open();
  for (int i = 0; i < 3; ++i) report.print("Detail");
  bool seen = false;
  Robot robot(user_);
  robot.then("the preview", [&] {
    auto* preview = modal<QDialog>();
    if (!preview || preview->objectName() != "reportPreview") return false;
    // Pages rendered from the printed PDF, or the band lines without a renderer.
    const bool pages = preview->findChild<QLabel*>("page1") != nullptr;
    auto* lines = preview->findChild<QPlainTextEdit*>("bandLines");
    EXPECT_TRUE(pages || (lines && lines->toPlainText().count("Detail:") == 3));
    saveScreenshot(preview, "report_preview");
    seen = true;
    preview->findChild<QPushButton*>("close")->click();
    return true;
  });
  user_.previewReport(report);
  EXPECT_TRUE(seen);
  // Stops the test here if nothing was recorded, since back() on an empty transcript is undefined.
  ASSERT_FALSE(user_.transcript().empty());
  EXPECT_EQ(user_.transcript().back().printLine(), "report: CBTES_LOTES$RPT: 3 lines -> preview");
}

// Ticks the first and third rows and leaves the second alone, so the answer must be 01 and 11, in
// list order and without the descriptions.
TEST_F(Dialogs, ATaggingPickerGivesEveryTickedRowsId) {
  Robot robot(user_);
  robot.then("two rows ticked", [&] {
    auto* picker = modal<QDialog>();
    if (!picker) return false;
    auto* list = picker->findChild<QListWidget*>("rows");
    list->item(0)->setCheckState(Qt::Checked);
    list->item(2)->setCheckState(Qt::Checked);
    picker->findChild<QPushButton*>("accept")->click();
    return true;
  });
  // The third value of the request asks for tagging, which gives the rows check boxes and lets
  // several ids come back.
  const PickAnswer answer = showPicker(PickRequest{"CBTES_TIPOS_ELEGIRCONTAG", "Tipos", true},
                                       {"01 - Factura A", "06 - Factura B", "11 - Factura C"}, nullptr);
  EXPECT_TRUE(robot.finished());
  EXPECT_TRUE(answer.chosen);
  EXPECT_EQ(answer.ids, (std::vector<std::string>{"01", "11"}));
}

TEST_F(Dialogs, TheFileDialogStartsAtTheInitialFileAndGivesThePathChosen) {
  bool offered = false;
  Robot robot(user_);
  robot.then("the dialog accepted as offered", [&] {
    auto* dialog = modal<QFileDialog>();
    if (!dialog) return false;
    // Compares the folder and filters inside the step, while the dialog still exists; the result
    // is asserted after it closes.
    offered = dialog->directory().absolutePath().toStdString() == folder_.string() &&
              dialog->nameFilters() == QStringList{"Archivos de Texto (*.txt)", "Todos (*.*)"};
    // QFileDialog declares accept() protected, so the call goes through QDialog, where it is
    // public. It is virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
    return true;
  });
  FileDialog request;
  request.title = "Guardar como";
  request.mask = "Archivos de Texto|*.txt|Todos|*.*";
  request.initial = (folder_ / "Salida.txt").string();
  request.save = true;
  const std::optional<std::string> chosen = showFileDialog(request, nullptr);
  EXPECT_TRUE(robot.finished());
  EXPECT_TRUE(offered);
  EXPECT_EQ(chosen, (folder_ / "Salida.txt").string());
}

// The mask alternates description and patterns, split at "|". Several patterns in a pair are
// separated by ";" and become blanks in the filter: "*.csv;*.txt" turns into "(*.csv *.txt)". An
// empty mask gives no filter at all.
TEST(FileFilters, AreTheMasksPairsOfDescriptionAndPatterns) {
  const struct {
    const char* mask;
    QStringList filters;
  } cases[] = {
      {"Archivos de Texto|*.txt|Todos|*.*", {"Archivos de Texto (*.txt)", "Todos (*.*)"}},
      {"Planillas|*.csv;*.txt", {"Planillas (*.csv *.txt)"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(fileFilters(c.mask), c.filters) << c.mask;
}

}  // namespace
}  // namespace tolv::gui::testing
