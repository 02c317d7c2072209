// Where an export's default file goes: "%VAR%" names, ".\" names under
// TEMP\Norvalis, other names as written, and the split shown to the user.
#include "frame/writer/output_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh current folder (names with a drive, such as
// "C:\T", land there) with the variables it sets restored afterwards.
class OutputName : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"TEMP", "SYSTEMDRIVE", "TOLV_OUT_DIR"}) {
      const char* v = std::getenv(n);
      saved_.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
    previous_ = fs::current_path();
    std::string tmpl = std::string(TOLV_BINARY_DIR) + "/output_name_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
    for (auto& [n, v] : saved_) v ? (void)::setenv(n.c_str(), v->c_str(), 1) : (void)::unsetenv(n.c_str());
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  fs::path previous_;
  std::string dir_;
};

TEST_F(OutputName, ResolvesByTheFirstCharacter) {
  setEnvVar("TEMP", "C:\\T");
  setEnvVar("SYSTEMDRIVE", "C:");
  setEnvVar("TOLV_OUT_DIR", "D:\\Salida   ");  // trailing blanks are not part of the folder
  ::unsetenv("TOLV_UNSET_VARIABLE");
  struct Case {
    const char* name;
    const char* resolved;
  } cases[] = {
      {".\\X.txt", "C:\\T\\Norvalis\\X.txt"},
      {".\\Facturas_Autorizacion.txt", "C:\\T\\Norvalis\\Facturas_Autorizacion.txt"},
      {"%SYSTEMDRIVE%\\X.txt", "C:\\X.txt"},
      {"%TOLV_OUT_DIR%\\Ventas.csv", "D:\\Salida\\Ventas.csv"},
      {"%TOLV_OUT_DIR", "D:\\Salida"},                  // no closing "%": the value alone
      {"%TOLV_UNSET_VARIABLE%\\X.txt", "\\X.txt"},
      {"X.txt", "X.txt"},
      {"C:\\Datos\\X.txt", "C:\\Datos\\X.txt"},
      {"Ret_Perc_IVA.txt", "Ret_Perc_IVA.txt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveOutputName(c.name), c.resolved) << c.name;
  // The folder under TEMP is made when a ".\" name is resolved, here under
  // the current folder, where a name with a drive lands on this system.
  EXPECT_TRUE(directoryExists("C:\\T\\Norvalis"));
  EXPECT_TRUE(fs::is_directory(fs::path(dir_) / "C:" / "T" / "Norvalis"));
}

TEST_F(OutputName, UnderARealTemporaryFolderTheFileCanBeWritten) {
  std::string temp = dir_ + "/tmp";
  setEnvVar("TEMP", temp);
  std::string name = ResolveOutputName(".\\Ventas.txt");
  EXPECT_EQ(name, temp + "\\Norvalis\\Ventas.txt");  // the system's spelling is kept
  EXPECT_EQ(mapPath(name), temp + "/Norvalis/Ventas.txt");
  EXPECT_TRUE(fs::is_directory(temp + "/Norvalis"));
  EXPECT_EQ(writeFileBytes(name, "A\r\n"), 0);
  EXPECT_TRUE(fs::exists(temp + "/Norvalis/Ventas.txt"));
}

TEST_F(OutputName, AnExistingFolderIsReused) {
  std::string temp = dir_ + "/tmp";
  ASSERT_TRUE(fs::create_directories(temp + "/Norvalis"));
  ASSERT_EQ(writeFileBytes(temp + "/Norvalis/Old.txt", "x"), 0);
  setEnvVar("TEMP", temp);
  EXPECT_EQ(ResolveOutputName(".\\X.txt"), temp + "\\Norvalis\\X.txt");
  EXPECT_TRUE(fs::exists(temp + "/Norvalis/Old.txt"));
}

TEST_F(OutputName, ALongTempIsUsedWholeAndTheNameKeeps254Characters) {
  // Far past 63 characters: a folder this long must not be cut into another one.
  std::string temp = dir_ + "/" + std::string(80, 'a');
  setEnvVar("TEMP", temp);
  EXPECT_EQ(ResolveOutputName(".\\X.txt"), temp + "\\Norvalis\\X.txt");

  std::string longName = "C:\\" + std::string(300, 'b') + ".txt";
  std::string kept = ResolveOutputName(longName);
  EXPECT_EQ(charLength(kept), kOutputNameLength);
  EXPECT_EQ(kept, longName.substr(0, kOutputNameLength));
  // Characters, not bytes: a name of accented letters is cut at 254 of them.
  std::string accented;
  for (int i = 0; i < 260; ++i) accented += "ñ";
  EXPECT_EQ(charLength(ResolveOutputName(accented)), kOutputNameLength);
}

TEST(SplitOutputName, GivesDriveFolderNameAndExtension) {
  struct Case {
    const char* file;
    const char* drive;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\T\\Norvalis\\X.txt", "C:", "\\T\\Norvalis\\", "X", ".txt"},
      {"/tmp/t\\Norvalis\\Facturas_Autorizacion.txt", "", "/tmp/t\\Norvalis\\", "Facturas_Autorizacion", ".txt"},
      {"C:\\X.txt", "C:", "\\", "X", ".txt"},
      {".\\Cabecera.TXT", "", ".\\", "Cabecera", ".TXT"},
      {"Ventas.Alicuotas.csv", "", "", "Ventas.Alicuotas", ".csv"},
      {"C:\\Datos\\Sin_Extension", "C:", "\\Datos\\", "Sin_Extension", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    OutputNameParts p = SplitOutputName(c.file);
    EXPECT_EQ(p.drive, c.drive) << c.file;
    EXPECT_EQ(p.folder, c.folder) << c.file;
    EXPECT_EQ(p.name, c.name) << c.file;
    EXPECT_EQ(p.extension, c.extension) << c.file;
  }
}

}  // namespace
}  // namespace tolv
