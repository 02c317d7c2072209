// The focus highlighter on a small window: what it paints and draws for each
// kind of control, what it gives back when the focus moves, the redraw after
// a maximize, the erased area, and the touch keyboard switch.
#include "frame/skeleton/field_highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "stand_in/os/touch_keyboard.h"

namespace tolv {
namespace {

constexpr const char* kHighlightWindows = R"(
window TEST$HIGHLIGHT "Resaltado"
  at 0 0 300 200
  control 1 prompt "Nombre:" at 4 4 30 10
  control 2 entry use Loc:Nombre at 40 4 80 10
  control 3 entry use Loc:Cuit required color 0FFFFFFh at 40 20 80 10
  control 4 combo use Loc:Tipo from "A|B" companion 5 color 0E0E0E0h style 400 at 40 36 80 12
  control 5 list from "A|B" color 0F0F0F0h style 400 at 40 48 80 30
  control 6 list use Loc:Lista from "X|Y" at 140 4 60 40
  control 7 button "&Aceptar" at 4 100 50 14
  control 8 entry use Loc:Solo readonly at 140 60 50 10
  control 9 sheet at 4 120 290 70
  control 10 tab "Uno" parent 9
  control 11 entry use Loc:EnTab parent 10 at 40 140 80 10
  control 12 tab "Dos" parent 9
  control 13 droplist use Loc:Tipo from "A|B" at 140 80 60 12
end
)";

constexpr int32_t kPaleCyan = 0xFFFFC0;
constexpr int32_t kPaleGreen = 0xE9FFE9;
constexpr int32_t kAzure = 0xFF8000;
constexpr int32_t kGrey = 0x808080;

class FieldHighlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.open();
    highlight_.Init(window_);
    highlight_.SetEnableOSK(0, 0);
    drain();
    clearTouchKeyboardStarts();
  }
  void TearDown() override {
    highlight_.SetEnableOSK(0, 0);
    clearTouchKeyboardStarts();
  }

  // Hands the queued events to the highlighter, as the window's event
  // handler does before anything else.
  void drain() {
    while (!window_.queueEmpty()) {
      window_.accept();
      highlight_.TakeEvent();
    }
  }
  void send(int code, int control = 0) {
    window_.post(code, control);
    drain();
  }
  void focusOn(int control) {
    window_.select(control);
    drain();
  }

  // The definitions are registered before the window is built from them.
  bool registered_ = (registerWindowDefinitions(kHighlightWindows, "field_highlight_test"), true);
  Window window_{"TEST$HIGHLIGHT"};
  FieldHighlightClass highlight_;
};

Drawing frameAround(int x, int y, int w, int h) {
  return Drawing{Drawing::Kind::Box, x - 2, y - 2, w + 4, h + 4, kAzure, kAzure, kColorNone, {}};
}
Drawing indicatorAt(int x, int y) {
  return Drawing{Drawing::Kind::Text, x - 8, y, 0, 0, kColorNone, kColorNone, kGrey, "»"};
}
bool same(const Drawing& a, const Drawing& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
         a.penColor == b.penColor && a.fillColor == b.fillColor && a.fontColor == b.fontColor && a.text == b.text;
}
void expectDrawings(const Window& w, const std::vector<Drawing>& expected) {
  ASSERT_EQ(w.drawings().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(same(w.drawings()[i], expected[i])) << "drawing " << i << " at " << w.drawings()[i].x << ","
                                                    << w.drawings()[i].y << " " << w.drawings()[i].text;
}

TEST_F(FieldHighlightTest, EveryWindowPassesTheStandardValues) {
  EXPECT_EQ(highlight_.BACKGROUNDCOLOR, kPaleCyan);
  EXPECT_EQ(highlight_.BACKGROUNDCOLORREQUIRED, kPaleGreen);
  EXPECT_EQ(highlight_.BOXBORDERCOLOR, kAzure);
  EXPECT_EQ(highlight_.BOXSIZE, 2);
  EXPECT_EQ(highlight_.INDICATORCHARACTER, "»");
  EXPECT_EQ(highlight_.INDICATOROFFSET, 8);
  EXPECT_EQ(highlight_.USEBOLDTEXT, 0);
  EXPECT_EQ(highlight_.EXCLUDEDCONTROLTYPE.size(), std::size(kExcludedControlTypes));
  // The window opened with the focus on the entry: it is highlighted already.
  EXPECT_EQ(highlight_.SCFIELD, 2);
}

TEST_F(FieldHighlightTest, FocusedEntryGetsItsColourFrameAndIndicator) {
  EXPECT_EQ(window_.control(2).color, kPaleCyan);
  expectDrawings(window_, {frameAround(40, 4, 80, 10), indicatorAt(40, 4)});
  // The window's own pen and font colours are as they were.
  EXPECT_EQ(window_.penColor(), kColorNone);
  EXPECT_EQ(window_.fontColor(), kColorNone);

  focusOn(3);  // a required field: pale green, the same azure frame
  EXPECT_EQ(window_.control(2).color, kColorNone);
  EXPECT_EQ(window_.control(3).color, kPaleGreen);
  expectDrawings(window_, {frameAround(40, 20, 80, 10), indicatorAt(40, 20)});
  EXPECT_EQ(highlight_.SCCOLOR, 0xFFFFFF);
}

TEST_F(FieldHighlightTest, FocusOnAButtonRestoresThePreviousControlAndDrawsNothing) {
  focusOn(3);
  focusOn(7);
  EXPECT_EQ(window_.control(3).color, 0xFFFFFF);
  EXPECT_EQ(window_.control(7).color, kColorNone);
  EXPECT_TRUE(window_.drawings().empty());
  EXPECT_EQ(highlight_.SCFIELD, 0);
  // Nothing is highlighted now, so a maximize draws nothing either.
  send(event::kMaximized);
  EXPECT_TRUE(window_.drawings().empty());
  EXPECT_EQ(highlight_.SCFIELD, 0);
}

TEST_F(FieldHighlightTest, EachKindOfControlIsPaintedFramedOrLeftAlone) {
  struct Case {
    int control;
    bool framed;
    int32_t color;  // its background while it has the focus
  };
  const Case cases[] = {
      {2, true, kPaleCyan},    // entry
      {3, true, kPaleGreen},   // required entry
      {4, true, kPaleCyan},    // combo box
      {6, true, kColorNone},   // list box: framed, its colours kept
      {13, true, kColorNone},  // drop-down list: the same
      {7, false, kColorNone},  // button: excluded
      {1, false, kColorNone},  // prompt: excluded
      {8, false, kColorNone},  // read-only entry
      {9, false, kColorNone},  // sheet: excluded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    focusOn(c.control);
    EXPECT_EQ(highlight_.SCFIELD, c.framed ? c.control : 0);
    EXPECT_EQ(window_.drawings().size(), c.framed ? 2u : 0u);
    EXPECT_EQ(window_.control(c.control).color, c.color);
  }
}

TEST_F(FieldHighlightTest, ComboIsPaintedWhileItsCompanionKeepsItsOwnLook) {
  focusOn(4);
  EXPECT_EQ(window_.control(4).color, kPaleCyan);
  EXPECT_EQ(window_.control(5).color, 0xF0F0F0);
  EXPECT_EQ(window_.control(5).fontStyle, 400);
  focusOn(2);
  EXPECT_EQ(window_.control(4).color, 0xE0E0E0);
}

TEST_F(FieldHighlightTest, BoldTextIsSetAndGivenBackWhenAsked) {
  FieldHighlightSettings bold;
  bold.USEBOLDTEXT = 1;
  FieldHighlightClass h;
  h.Init(window_, bold);
  window_.control(3).fontStyle = 400;
  h.Highlight(3);
  EXPECT_EQ(window_.control(3).fontStyle, 700);
  h.Unhighlight();
  EXPECT_EQ(window_.control(3).fontStyle, 400);
  EXPECT_EQ(window_.control(3).color, 0xFFFFFF);
  EXPECT_EQ(h.SCFIELD, 3);  // Unhighlight keeps it
}

TEST_F(FieldHighlightTest, MaximizeErasesTheFrameWhereItWasAndDrawsItAtTheNewPlace) {
  Control& entry = window_.control(2);
  entry.x = 100;
  entry.y = 50;
  entry.width = 120;
  for (int code : {event::kMaximized, event::kDoResize}) {
    SCOPED_TRACE(code);
    send(code);
    expectDrawings(window_, {frameAround(100, 50, 120, 10), indicatorAt(100, 50)});
    EXPECT_EQ(highlight_.SCX, 100);
  }
}

TEST_F(FieldHighlightTest, ChangingTheTabTakesTheHighlightAway) {
  focusOn(11);
  EXPECT_EQ(window_.control(11).color, kPaleCyan);
  window_.userAccept(12);  // the second tab
  drain();
  EXPECT_FALSE(window_.isVisible(11));
  EXPECT_EQ(window_.control(11).color, kColorNone);
  EXPECT_TRUE(window_.drawings().empty());
  EXPECT_EQ(highlight_.SCFIELD, 0);
}

TEST_F(FieldHighlightTest, ErasedAreaCoversTheIndicatorAndTheFrameWidthAboveAndBelow) {
  // Marks the drawing layer just inside and just outside the area that is
  // to be erased around entry 2 (40, 4, 80 x 10).
  struct Case {
    uint8_t box;
    int16_t boxSize, offset;
    int left, top, right, bottom;  // the erased area's edges
  };
  const Case cases[] = {
      {0, 2, 8, 32, 2, 128, 16},  // indicator only: still the frame's width above and below
      {1, 2, 8, 32, 2, 128, 16},  // the standard values: x - 8, y - 2, w + 16, h + 4
      {1, 4, 2, 36, 0, 124, 18},  // indicator inside the frame: the frame's area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxSize * 100 + c.offset);
    Window w("TEST$HIGHLIGHT");
    FieldHighlightSettings s;
    s.DISPLAYBOX = c.box;
    s.BOXSIZE = c.boxSize;
    s.INDICATOROFFSET = c.offset;
    FieldHighlightClass h;
    h.Init(w, s);
    h.Highlight(2);
    w.drawText(c.left, c.top, "a");
    w.drawText(c.right, c.bottom, "b");
    w.drawText(c.left - 1, c.top, "c");
    w.drawText(c.left, c.top - 1, "d");
    w.drawText(c.right + 1, c.bottom, "e");
    w.drawText(c.right, c.bottom + 1, "f");
    h.Unhighlight();
    std::string left;
    for (const Drawing& d : w.drawings()) left += d.text;
    EXPECT_EQ(left, "cdef");
  }
}

TEST_F(FieldHighlightTest, InitTwiceListsEachExcludedTypeTwiceAndBehavesAlike) {
  highlight_.Init(window_);
  EXPECT_EQ(highlight_.EXCLUDEDCONTROLTYPE.size(), 2 * std::size(kExcludedControlTypes));
  focusOn(7);
  EXPECT_EQ(highlight_.SCFIELD, 0);
  focusOn(2);
  EXPECT_EQ(highlight_.SCFIELD, 2);
}

TEST_F(FieldHighlightTest, IndicatorIsClippedAndCutToTwoCharacters) {
  FieldHighlightClass h;
  FieldHighlightSettings s;
  s.INDICATORCHARACTER = "»»» ";
  h.Init(window_, s);
  EXPECT_EQ(h.INDICATORCHARACTER, "»»");
  s.INDICATORCHARACTER = "> ";
  h.Init(window_, s);
  EXPECT_EQ(h.INDICATORCHARACTER, ">");
}

TEST_F(FieldHighlightTest, EventsBeforeInitAreIgnored) {
  FieldHighlightClass h;
  window_.post(event::kSelected, 2);
  window_.accept();
  h.TakeEvent();
  EXPECT_EQ(h.SCFIELD, 0);
  EXPECT_EQ(h.Highlight(2), 0);
}

TEST_F(FieldHighlightTest, TouchKeyboardSwitchIsSharedByTheWholeLibrary) {
  // This system has no touch screen: a new highlighter starts with it off.
  EXPECT_EQ(FieldHighlightClass().ENABLEOSK, 0);
  EXPECT_EQ(highlight_.IsTouchDevice(), 0);
  FieldHighlightClass a;
  a.SetEnableOSK(1, 0);
  EXPECT_EQ(a.ENABLEOSK, 1);
  FieldHighlightClass b;
  EXPECT_EQ(b.ENABLEOSK, 1);
  b.SetEnableOSK(0, 1);  // keep the current switch
  EXPECT_EQ(b.ENABLEOSK, 1);
  b.SetEnableOSK(0, 0);
  EXPECT_EQ(b.ENABLEOSK, 0);
  EXPECT_EQ(a.ENABLEOSK, 1);  // copied only when the object asks
  EXPECT_EQ(FieldHighlightClass().ENABLEOSK, 0);
}

TEST_F(FieldHighlightTest, MissingTouchKeyboardIsTriedOnceAgainThenNoMore) {
  const std::string program = "\\Microsoft Shared\\ink\\TabTip.EXE";
  struct Case {
    std::string folder;
    std::vector<std::string> starts;
  };
  const Case cases[] = {
      {"", {program, "Program Files\\Common Files" + program}},
      {"D:\\Apps\\Comunes", {"D:\\Apps\\Comunes" + program, "D:\\Program Files\\Common Files" + program}},
      {"C:\\Program Files\\Common Files", {"C:\\Program Files\\Common Files" + program}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    clearTouchKeyboardStarts();
    FieldHighlightClass h;
    h.Init(window_);
    h.ENABLEOSK = 1;  // a caller that does not switch it off
    h.POPUPTOUCHKEYBOARDFOLDER = c.folder;
    h.Highlight(7);  // a button is not editable: no keyboard
    h.Highlight(6);  // nor is a list box
    EXPECT_TRUE(touchKeyboardStarts().empty());
    h.Highlight(2);
    EXPECT_EQ(touchKeyboardStarts(), c.starts);
    // After a failed retry the object gives up; without one it tries again.
    bool retried = c.starts.size() == 2;
    EXPECT_EQ(h.ENABLEOSK, retried ? 0 : 1);
    h.Highlight(3);
    EXPECT_EQ(touchKeyboardStarts().size(), retried ? c.starts.size() : 2 * c.starts.size());
    // The frame is drawn whatever the keyboard did.
    EXPECT_EQ(h.IsShown(), 1);
  }
}

}  // namespace
}  // namespace tolv
