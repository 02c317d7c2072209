// `tolv gui` refuses what it cannot open before it shows anything.
#include <gtest/gtest.h>

#include "tests/gui/gui_test_support.h"

namespace tolv::gui::testing {
namespace {

// Runs the host binary as a child process with two command lines it must refuse, and checks for
// each the exit status and the exact text left on stderr.
TEST(GuiCommand, RefusesAnUnknownProcedureAndABadOption) {
  const fs::path folder = fs::temp_directory_path() / ("tolv-gui-command-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The prefix sets the platform for the child alone, whatever this process uses.
  const std::string tolv = "QT_QPA_PLATFORM=offscreen " + quoted(TOLV_HOST) + " gui ";
  const std::string err = quoted((folder / "err.txt").string());
  EXPECT_EQ(WEXITSTATUS(shell(tolv + "Export:Nada --db " + quoted((folder / "t.db").string()) + " 2>" + err)), 1);
  EXPECT_EQ(slurp(folder / "err.txt"),
            "tolv gui: \"Export:Nada\" is not an exported procedure of the library (tolv procedures lists them)\n");
  // The redirection truncates err.txt, so the second message is compared by itself.
  EXPECT_EQ(WEXITSTATUS(shell(tolv + "--bogus 2>" + err)), 2);
  EXPECT_EQ(slurp(folder / "err.txt"),
            "tolv gui: unknown option \"--bogus\" (tolv gui [NAME] --db FILE [--global NAME=VALUE])\n");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tolv::gui::testing
