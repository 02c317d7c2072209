// The launcher lists every exported procedure under its subsystem and runs
// the one the person opens.
#include <QTest>
#include <QTreeWidget>
#include <set>

#include "platform/host.h"
#include "stand_in/gui/launcher.h"
#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

using LauncherWindow = GuiTest;

// Builds the launcher from the library's null-terminated list of procedures and checks its tree
// against that list, row by row and by count. It then opens one row, and the launcher's callback
// runs that procedure while a robot closes its window with Esc.
std::vector<std::pair<std::string, std::string>> exported() {
  std::vector<std::pair<std::string, std::string>> listed;
  for (const char* const* name = tolv_procedures(); *name; ++name) listed.emplace_back(tolv_procedure_subsystem(*name), *name);
  return listed;
}

TEST_F(LauncherWindow, ListsEveryProcedureUnderItsSubsystemAndRunsTheOneOpened) {
  std::vector<std::string> ran;
  const auto listed = exported();
  Launcher launcher(listed, [&](const std::string& name) {
    ran.push_back(name);
    // Made inside the callback so that its patience starts with the procedure, and its steps are
    // queued before run() blocks.
    Robot robot(user_);
    robot.then("the R.E.C.E. window", [&] {
      WindowView* view = viewShowing("P180$PROGRESSWINDOW");
      if (!view) return false;
      QTest::keyClick(view, Qt::Key_Escape);
      return true;
    });
    EXPECT_EQ(run(name), 0);
    EXPECT_TRUE(robot.finished());
  });
  launcher.show();

  std::set<std::string> subsystems;
  size_t procedures = 0;
  QTreeWidgetItem* rece = nullptr;
  for (int g = 0; g < launcher.tree()->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = launcher.tree()->topLevelItem(g);
    subsystems.insert(group->text(0).toStdString());
    for (int i = 0; i < group->childCount(); ++i) {
      const std::string name = group->child(i)->text(0).toStdString();
      EXPECT_EQ(tolv_procedure_subsystem(name.c_str()), group->text(0).toStdString()) << name;
      if (name == "Export:RECE") rece = group->child(i);
      ++procedures;
    }
  }
  // The loop above sees only the rows that exist; the count is what notices a procedure left out
  // of the tree.
  EXPECT_EQ(procedures, listed.size());
  EXPECT_TRUE(subsystems.count("frame"));
  EXPECT_TRUE(subsystems.count("afip_regimes"));
  EXPECT_TRUE(subsystems.count("health"));
  // Stops here because the lines below use the item.
  ASSERT_NE(rece, nullptr);
  EXPECT_EQ(rece->parent()->text(0), "frame");
  saveScreenshot(&launcher, "launcher");

  launcher.tree()->setCurrentItem(rece);
  launcher.openSelected();
  // openSelected() returns after the callback has, so the name is already recorded.
  EXPECT_EQ(ran, std::vector<std::string>{"Export:RECE"});
  EXPECT_TRUE(launcher.isEnabled());
}

}  // namespace
}  // namespace tolv::gui::testing
