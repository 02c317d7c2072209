// The debug trace: the prefixes and the dated log file, the "|" rule, the
// cut of a record, the master switch, the category filters, the order of the
// outputs, the pending errors, the trace window and two threads at once.
#include "frame/lifetime/debug_trace.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/runtime.h"
#include "stand_in/os/debugger_channel.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/service_test_fixture.h"

namespace tolv {
namespace {

// The scripted user, also noting what each trace window showed in its text
// and which control had the focus when the user first could act.
class WatchingUser : public ScriptedUser {
 public:
  // Marks the opening for nextAction, which is where the contents are read. The base class still
  // gets every window, so scripts and transcript work as with a plain ScriptedUser.
  void windowOpened(const Window& window) override {
    if (window.name() == "P32$WINDOWDBG") fresh_ = true;
    ScriptedUser::windowOpened(window);
  }
  UserAction nextAction(Window& window) override {
    if (window.name() == "P32$WINDOWDBG" && fresh_) {
      // Lowered at the first action, so that a window in which the user acts several times is
      // noted once, as it looked before any change.
      fresh_ = false;
      shownTexts.push_back(window.contents(window.controlOf("Loc:Mensaje")));
      // A focus of 0 means that no control has it and is noted as an empty string, which keeps
      // this list in step with shownTexts.
      focusAtOpen.push_back(window.focus() == 0 ? "" : window.text(window.focus()));
    }
    return ScriptedUser::nextAction(window);
  }
  std::vector<std::string> shownTexts;
  std::vector<std::string> focusAtOpen;

 private:
  bool fresh_ = false;
};

// Gives every test a fixed clock, a watched user and a captured debugger channel, with the master
// switch on and the three category filters at 255, which lets category 0 through. Each test then
// turns on the outputs and prefixes it needs.
class Trace : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    setUserInterface(&watcher_);
    // The arguments are month, day, year. 19 December 2026 gives the log name 261219.LOG, year
    // first, which is the default name in logLines.
    fixClock(makeDate(12, 19, 2026), makeTime(8, 50, 18));
    captureDebuggerOutput(&debugger_);
    Glo_Dbg_ActivarDbg = 1;
    Glo_Dbg_Categoria = 255;
    Glo_Dbg_CatPantalla = 255;
    Glo_Dbg_CatArchivo = 255;
  }
  void TearDown() override {
    // The channel writes into a member of this fixture, so it is detached before the fixture goes
    // away.
    captureDebuggerOutput(nullptr);
    setClock({});
    ServiceTest::TearDown();
  }

  // The log's lines, without their ends.
  static std::vector<std::string> logLines(const std::string& name = "261219.LOG") {
    std::vector<std::string> lines;
    std::string text = fileText(name);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      // A last line without its CR LF is kept as it stands. A text that ends in CR LF adds no
      // empty line, since start then equals the size: "a\r\n" gives just "a", while "a\r\n\r\n"
      // gives "a" and "".
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  std::vector<std::string> clipboardTexts() const {
    std::vector<std::string> texts;
    for (const TranscriptEntry& e : watcher_.transcript())
      if (e.kind == TranscriptEntry::Kind::Clipboard) texts.push_back(e.text);
    return texts;
  }

  // What the user was shown, one word per entry, in order.
  std::vector<std::string> shownKinds() const {
    std::vector<std::string> kinds;
    for (const TranscriptEntry& e : watcher_.transcript()) {
      if (e.kind == TranscriptEntry::Kind::Clipboard) kinds.push_back("clipboard");
      if (e.kind == TranscriptEntry::Kind::Window) kinds.push_back("window");
      if (e.kind == TranscriptEntry::Kind::Message) kinds.push_back("message");
    }
    return kinds;
  }

  // The *.LOG and *.log files in the test's folder.
  std::vector<std::string> logFiles() const {
    // Looks through sub-folders too and compares the extension in upper case, so a log written
    // under another name or place is also found.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      std::string extension = upper(entry.path().extension().string());
      if (extension == ".LOG") names.push_back(entry.path().filename().string());
    }
    return names;
  }

  WatchingUser watcher_;
  std::vector<std::string> debugger_;
};

// The file name is worked out by the trace itself and left in Glo_Dbg_NombreArchivo. The blanks at
// the end of the first text are dropped, and the second call appends to the same file.
TEST_F(Trace, DateAndTimeLeadTheLineInTheFileNamedForToday) {
  Glo_Dbg_Fecha = 1;
  Glo_Dbg_Hora = 1;
  Glo_Dbg_Archivo = 1;
  DebugTrace(0, "Ingreso al Procedimiento: Export:RECE   ");
  DebugTrace(0, "segunda");
  EXPECT_EQ(Glo_Dbg_NombreArchivo, ".\\261219.LOG");
  EXPECT_EQ(logLines(), (std::vector<std::string>{"19-12-2026 - 08:50:18 - Ingreso al Procedimiento: Export:RECE",
                                                  "19-12-2026 - 08:50:18 - segunda"}));
}

TEST_F(Trace, EachPrefixAlone) {
  struct Case {
    uint8_t date, time;
    const char* expected;
  } cases[] = {{0, 0, "x"}, {1, 0, "19-12-2026 - x"}, {0, 1, "08:50:18 - x"}};
  // The clipboard holds just the latest line, so each case can be checked without clearing
  // anything.
  Glo_Dbg_Clip = 1;
  for (const Case& c : cases) {
    Glo_Dbg_Fecha = c.date;
    Glo_Dbg_Hora = c.time;
    DebugTrace(0, "x");
    EXPECT_EQ(clipboard(), c.expected);
  }
}

// The same text is traced twice into one file. With the window off the bar stays, "A|B"; with it
// on the file gets "A B" and the window breaks the line at the bar.
TEST_F(Trace, ABarBecomesABlankInTheFileOnlyWhenTheWindowIsOn) {
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_NombreArchivo = ".\\bar.LOG";
  Glo_Dbg_Pantalla = 0;
  DebugTrace(0, "A|B");
  Glo_Dbg_Pantalla = 1;
  DebugTrace(0, "A|B");
  EXPECT_EQ(logLines("bar.LOG"), (std::vector<std::string>{"A|B", "A B"}));
  EXPECT_EQ(watcher_.shownTexts, std::vector<std::string>{"A\r\nB"});
  EXPECT_EQ(watcher_.focusAtOpen, std::vector<std::string>{"CONTINUAR"});
}

TEST_F(Trace, ALongLineIsCutTo250InTheFileButNotOnTheClipboard) {
  // The ñ is the 250th character and takes two bytes in UTF-8. A cut at 250 bytes would split it,
  // so the limit has to count characters: 250 of them stay, in 251 bytes.
  const std::string text = std::string(249, 'a') + "ñ" + std::string(50, 'b');  // 300 characters
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_Clip = 1;
  DebugTrace(0, text);
  EXPECT_EQ(logLines(), std::vector<std::string>{std::string(249, 'a') + "ñ"});
  EXPECT_EQ(clipboardTexts(), std::vector<std::string>{text});
}

// Every output and prefix is turned on and an error is pending, so the master switch alone keeps
// things quiet. The file name staying empty shows that the call stops before it even works out the
// name.
TEST_F(Trace, WithTheMasterSwitchOffNothingHappensAnywhere) {
  Glo_Dbg_ActivarDbg = 0;
  Glo_Dbg_WinDebug = Glo_Dbg_Fecha = Glo_Dbg_Hora = Glo_Dbg_ErroresRuntime = Glo_Dbg_ErroresMotor = 1;
  Glo_Dbg_Pantalla = Glo_Dbg_Clip = Glo_Dbg_Archivo = 1;
  XRESP("SELECT * FROM No_Such_Table");  // a pending engine error
  DebugTrace(1, "nada");
  EXPECT_TRUE(watcher_.transcript().empty());
  EXPECT_TRUE(debugger_.empty());
  EXPECT_EQ(Glo_Dbg_NombreArchivo, "");
  EXPECT_EQ(logFiles(), std::vector<std::string>{});
}

// A filter of 3 stops category 0 and lets 3 through, while 255 lets 0 through. A line must pass
// both filters: with 255 and 3, category 0 gets past the trace's filter and is stopped by the
// file's.
TEST_F(Trace, CategoryFilters) {
  // The trace's own filter, then the file's; category 1 passes both.
  struct Case {
    uint8_t traceFilter, fileFilter;
    int category;
    bool written;
  } cases[] = {
      {0, 255, 0, true},  {255, 255, 0, true}, {3, 255, 0, false}, {3, 255, 3, true},
      {255, 3, 0, false}, {255, 0, 0, true},   {3, 3, 1, true},    {7, 9, 1, true},
  };
  Glo_Dbg_Archivo = 1;
  int line = 0;
  for (const Case& c : cases) {
    Glo_Dbg_Categoria = c.traceFilter;
    Glo_Dbg_CatArchivo = c.fileFilter;
    const std::string text = "linea " + std::to_string(++line);
    // The log grows from case to case, so each one is measured against the count just before it.
    // The numbered texts let the last line be told from earlier ones.
    const size_t before = logLines().size();
    DebugTrace(c.category, text);
    const std::vector<std::string> after = logLines();
    EXPECT_EQ(after.size(), before + (c.written ? 1 : 0)) << text;
    if (c.written && !after.empty()) {
      EXPECT_EQ(after.back(), text);
    }
  }
}

// With the filter at 4, category 0 is held back, 4 matches, and 1 passes regardless of the filter.
TEST_F(Trace, TheWindowHasItsOwnCategory) {
  Glo_Dbg_Pantalla = 1;
  Glo_Dbg_CatPantalla = 4;
  DebugTrace(0, "no se muestra");
  DebugTrace(4, "se muestra");
  DebugTrace(1, "siempre");
  EXPECT_EQ(watcher_.shownTexts, (std::vector<std::string>{"se muestra", "siempre"}));
}

TEST_F(Trace, TheOutputsRunInTheirOrderAndTheDebuggerGetsTheLineWithItsEnd) {
  Glo_Dbg_Clip = Glo_Dbg_WinDebug = Glo_Dbg_Pantalla = Glo_Dbg_Archivo = 1;
  DebugTrace(0, "uno   ");
  // The transcript records the clipboard and the window but neither the debugger nor the file, so
  // those two are checked by their contents.
  EXPECT_EQ(shownKinds(), (std::vector<std::string>{"clipboard", "window"}));
  EXPECT_EQ(debugger_, std::vector<std::string>{"uno\r\n"});
  EXPECT_EQ(logLines(), std::vector<std::string>{"uno"});

  debugger_.clear();
  DebugTrace(0, std::string(600, 'd'));
  ASSERT_EQ(debugger_.size(), 1u);
  // The debugger's text is cut to 499 characters with its line end counted in, so a line of 600
  // loses its CR LF as well as its tail.
  EXPECT_EQ(debugger_[0], std::string(499, 'd'));
}

// Three stages in a row, each with a failed fetch before its trace: the main line reaches the
// file, is filtered out, or finds the file off. Only the last two bring the error line. The
// clipboard list keeps growing, so each check includes the earlier texts.
TEST_F(Trace, APendingRuntimeErrorAddsItsLineOnlyWhenTheMainLineMissedTheFile) {
  Glo_Dbg_ErroresRuntime = 1;
  Glo_Dbg_Clip = 1;
  Glo_Dbg_Archivo = 1;
  ACCESS_CBTES.Open();
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = 424242;
  ASSERT_NE(ACCESS_CBTES.Fetch(CBTES_Record::PORCOD), 0);
  // Copied before the trace runs, so the expected line is built from the error as it was pending
  // then.
  const DataError pending = lastDataError();
  ASSERT_NE(pending.code, 0);

  DebugTrace(0, "con archivo");
  EXPECT_EQ(clipboardTexts(), std::vector<std::string>{"con archivo"});
  EXPECT_EQ(logLines(), std::vector<std::string>{"con archivo"});

  // The main line filtered out by the category: the error line still goes
  // through every output that its own filters let pass, the file included.
  ACCESS_CBTES.Fetch(CBTES_Record::PORCOD);
  Glo_Dbg_Categoria = 3;
  DebugTrace(0, "filtrada");
  // The line carries its own CR LF, which shows on the clipboard. In the log it must appear once
  // only: a second line end would give logLines an extra empty entry.
  const std::string errorLine =
      "CW-Error: " + std::to_string(pending.code) + "-" + pending.text + "-" + pending.file + "\r\n";
  EXPECT_EQ(clipboardTexts(), (std::vector<std::string>{"con archivo", errorLine}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"con archivo", errorLine.substr(0, errorLine.size() - 2)}));

  // With the file off the main line and then the error line go out.
  ACCESS_CBTES.Fetch(CBTES_Record::PORCOD);
  // Lets the main line through again, so that the file switch is now the only thing keeping it out
  // of the log.
  Glo_Dbg_Categoria = 255;
  Glo_Dbg_Archivo = 0;
  DebugTrace(0, "sin archivo");
  EXPECT_EQ(clipboardTexts(), (std::vector<std::string>{"con archivo", errorLine, "sin archivo", errorLine}));
  ACCESS_CBTES.Close();
}

// The line is made of the engine's own code and message followed by the general error text,
// whereas the runtime line uses the general code, text and file.
TEST_F(Trace, APendingEngineErrorGivesAMotorErrorLine) {
  Glo_Dbg_ErroresMotor = 1;
  Glo_Dbg_Clip = 1;
  ASSERT_NE(XRESP("SELECT Nada FROM No_Such_Table"), 0);
  const DataError pending = lastDataError();
  ASSERT_EQ(pending.code, kErrDriver);
  DebugTrace(0, "consulta");
  const std::vector<std::string> texts = clipboardTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "consulta");
  EXPECT_EQ(texts[1], "Motor-Error: " + std::to_string(pending.engineCode) + "-" + pending.engineMessage + "-" +
                          pending.text + "\r\n");
  // Guards the comparison above, which would also hold if the engine's message were missing on
  // both sides.
  EXPECT_FALSE(pending.engineMessage.empty());
}

TEST_F(Trace, AMissingLogIsCreatedAndLaterLinesFollow) {
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_NombreArchivo = ".\\sub\\traza.log";
  // The trace creates a missing file but not a missing folder, so the folder has to be there
  // first.
  std::filesystem::create_directory(folder_ / "sub");
  DebugTrace(0, "primera");
  DebugTrace(0, "segunda");
  EXPECT_EQ(logLines("sub/traza.log"), (std::vector<std::string>{"primera", "segunda"}));
  EXPECT_TRUE(watcher_.transcript().empty()) << watcher_.printTranscript();
}

TEST_F(Trace, ALogThatCannotBeCreatedIsReportedAndTheNextCallTriesAgain) {
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_NombreArchivo = ".\\no_existe\\traza.log";
  DebugTrace(0, "perdida");
  ASSERT_EQ(watcher_.transcript().size(), 1u);
  const TranscriptEntry& box = watcher_.transcript()[0];
  EXPECT_EQ(box.kind, TranscriptEntry::Kind::Message);
  EXPECT_EQ(box.caption, "ERROR");
  EXPECT_EQ(box.icon, MessageIcon::Exclamation);
  // Only the start is compared, by a search that must match at position 0, because the text after
  // the bar depends on the error.
  EXPECT_EQ(box.text.rfind("Error al crear el archivo: .\\no_existe\\traza.log|", 0), 0u) << box.text;

  // Once the folder exists the next call writes as usual. The log then holds only the new line:
  // the lost one is not kept for later.
  std::filesystem::create_directory(folder_ / "no_existe");
  DebugTrace(0, "escrita");
  EXPECT_EQ(logLines("no_existe/traza.log"), std::vector<std::string>{"escrita"});
}

TEST_F(Trace, ALogThatExistsButCannotBeOpenedIsReportedAsSuch) {
  // A folder bearing the log's name exists but cannot be opened as a file, which leads to the
  // opening message and not the creating one.
  std::filesystem::create_directory(folder_ / "carpeta.log");
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_NombreArchivo = ".\\carpeta.log";
  DebugTrace(0, "perdida");
  const std::vector<TranscriptEntry> boxes = messages(watcher_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].text.rfind("Error al abrir el archivo:.\\carpeta.log|", 0), 0u) << boxes[0].text;
}

TEST_F(Trace, ALineTheDiskRefusesIsReportedAsAFailedWrite) {
  // /dev/full takes the open and the buffered line, and refuses the write
  // that the close makes, as a full disk does.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_NombreArchivo = "/dev/full";
  DebugTrace(0, "perdida");
  const std::vector<TranscriptEntry> boxes = messages(watcher_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(boxes[0].text.rfind("Error al escribir en el archivo: /dev/full|", 0), 0u) << boxes[0].text;
}

TEST_F(Trace, WhatTheUserChangesInTheWindowHoldsAtOnce) {
  // The window comes before the file: switching the file off there keeps
  // this very line out of it.
  Glo_Dbg_Pantalla = 1;
  Glo_Dbg_Archivo = 1;
  // The actions are queued before the call because the window opens and closes inside DebugTrace.
  watcher_.set("Glo:Dbg_Archivo", "0").press("CONTINUAR");
  DebugTrace(0, "mostrada");
  EXPECT_EQ(Glo_Dbg_Archivo, 0);
  EXPECT_EQ(watcher_.shownTexts, std::vector<std::string>{"mostrada"});
  EXPECT_EQ(logFiles(), std::vector<std::string>{});
}

// Each thread numbers its own lines from 0 to 199. A torn or mixed line fails the pattern, a lost
// one upsets the total of 400, and one out of order upsets that thread's counter. The threads may
// interleave in any way.
TEST_F(Trace, TwoThreadsTracingAtOnceLeaveWholeLines) {
  constexpr int kLines = 200;
  Glo_Dbg_Archivo = 1;
  Glo_Dbg_Hora = 1;
  const auto shown = onThreads(2, [](int t) {
    for (int i = 0; i < kLines; ++i) DebugTrace(0, "hilo " + std::to_string(t) + " linea " + std::to_string(i));
  });
  EXPECT_TRUE(shown[0].empty());
  EXPECT_TRUE(shown[1].empty());

  const std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 2u * kLines);
  const std::regex whole("08:50:18 - hilo ([01]) linea ([0-9]+)");
  // The number expected next from each thread, indexed by the thread number in the line.
  int next[2] = {0, 0};
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, whole)) << line;
    const int thread = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[thread]++) << line;  // each thread's lines in its order
  }
}

}  // namespace
}  // namespace tolv
