// The runtime's window model without a screen: windows built from their
// definitions (resources/windows/*.win), controls addressed by number with
// their properties, control variables bound by name to the procedure's own
// variables, the event queue with alert keys and the virtual-time timer,
// modal nesting, message boxes, the stop message, the clipboard, shell and
// program requests, file dialogs and pickers; and the user seam
// (UserInterface) that supplies what a person would do. The scripted user,
// which plays the host's and the tests' actions and keeps a transcript of
// what was shown, is theirs, not the library's (stand_in/runtime/window).
//
// Threads: a window, its queue and its variables belong to the thread that
// opened it; each thread has its own stack of open windows, its own user (set
// with setUserInterface) and its own event bound. The definitions, the
// clipboard and the list of events posted to other threads are process-wide
// and guarded. Ownership: a Window never owns the variables bound to it; they
// must outlive it (they are the procedure's).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/day_time.h"
#include "platform/runtime/decimal.h"

namespace tolv {

// ---------------------------------------------------------------- keys

// The runtime's key codes: the virtual-key code in the low byte plus 100h for
// Shift, 200h for Ctrl and 400h for Alt (Ctrl+1 is 231h, Ctrl+Shift+Right is
// 327h, F3 is 72h).
using KeyCode = uint16_t;
inline constexpr KeyCode kShift = 0x100;
inline constexpr KeyCode kCtrl = 0x200;
inline constexpr KeyCode kAlt = 0x400;
inline constexpr KeyCode kKeyTab = 0x09;
inline constexpr KeyCode kKeyEnter = 0x0D;
inline constexpr KeyCode kKeyShift = 0x10;
inline constexpr KeyCode kKeyEsc = 0x1B;
inline constexpr KeyCode kKeySpace = 0x20;
inline constexpr KeyCode kKeyLeft = 0x25;
inline constexpr KeyCode kKeyUp = 0x26;
inline constexpr KeyCode kKeyRight = 0x27;
inline constexpr KeyCode kKeyDown = 0x28;
inline constexpr KeyCode kKeyF1 = 0x70;  // F1..F12 are 70h..7Bh
constexpr KeyCode keyF(int n) { return static_cast<KeyCode>(kKeyF1 + n - 1); }
constexpr KeyCode ctrlKey(char c) { return static_cast<KeyCode>(kCtrl | static_cast<unsigned char>(c)); }

// "Ctrl+1", "ctrl+shift+right", "Esc", "Enter", "F3", "Shift+Tab", "A" ...
// (case-insensitive). Throws std::invalid_argument naming the text.
KeyCode parseKey(std::string_view name);
// The readable name of a code ("Ctrl+1"); unknown keys as hex ("Key 3A5h").
std::string keyName(KeyCode code);

// ---------------------------------------------------------------- events

// Event codes, as the runtime numbers them. Field events carry the control's
// number; window events carry 0. An alert key alerted on the window arrives
// as a window event (control 0) with its key code; one alerted on a control
// (Window::alertOn) arrives as a field event on that control.
namespace event {
inline constexpr int kAccepted = 0x01;
inline constexpr int kNewSelection = 0x02;
inline constexpr int kAlertKey = 0x0F;
inline constexpr int kTabChanging = 0x15;
inline constexpr int kSelected = 0x101;
inline constexpr int kCloseWindow = 0x201;
inline constexpr int kCloseDown = 0x202;
inline constexpr int kOpenWindow = 0x203;
inline constexpr int kLoseFocus = 0x205;
inline constexpr int kGainFocus = 0x206;
inline constexpr int kSuspend = 0x208;
inline constexpr int kResume = 0x209;
inline constexpr int kNotify = 0x20A;  // the runtime's notification (posted to another thread)
inline constexpr int kTimer = 0x20B;
inline constexpr int kCompleted = 0x228;  // the window's work is complete (OK pressed, process at its end)
inline constexpr int kMaximized = 0x233;
inline constexpr int kIconized = 0x234;
inline constexpr int kSized = 0x236;
inline constexpr int kDoResize = 0x3FF;
inline constexpr int kUser = 0x400;  // first code a program may use for its own events
}  // namespace event

struct Event {
  int code = 0;
  int control = 0;  // field number; 0 for a window event
  KeyCode key = 0;  // alert-key events: the key pressed
};

// ---------------------------------------------------------------- variables

// A reference to one variable of a procedure (or a global), so that a control
// can show it and the user can set it by name. The variable stays the
// procedure's; the reference only reads and writes it. Dates and times are
// int32 like LONG, so they are bound with date()/time() to be read and
// written as dates and times.
class VarRef {
 public:
  enum class Kind { None, Text, Decimal, Byte, Short, UShort, Long, ULong, Int64, Real, Date, Time };

  VarRef() = default;
  static VarRef text(std::string& v, size_t maxLength = 0);  // STRING(n): 0 = no limit
  static VarRef decimal(Decimal& v);
  static VarRef byte(uint8_t& v);
  static VarRef shortInt(int16_t& v);
  static VarRef ushortInt(uint16_t& v);
  static VarRef longInt(int32_t& v);
  static VarRef ulongInt(uint32_t& v);
  static VarRef int64(int64_t& v);
  static VarRef real(double& v);
  static VarRef date(DayNumber& v);
  static VarRef time(TimeNumber& v);

  Kind kind() const { return kind_; }
  bool bound() const { return kind_ != Kind::None; }
  bool isNumber() const;  // every kind but Text, Date and Time
  const void* address() const { return ptr_; }

  // The value as plain text: a text as it is, a number in decimal ("12.50",
  // "3"), a date or time as its number ("72687", "0").
  std::string toText() const;
  // The value as a number (a text read leniently, as the runtime's NUMERIC).
  Decimal toDecimal() const;
  int64_t toInt() const;
  // Sets the value from text the way a person types it: a date as yyyy-mm-dd,
  // dd/mm/yyyy or a day number; a time as hh:mm[:ss] or a time number; a
  // number as digits with an optional sign and point (rounded to a declared
  // Decimal's scale; integers wrap as the runtime's assignment does); a text
  // cut to its length. Throws std::invalid_argument for a value that is not
  // of the variable's kind.
  void setText(std::string_view value);
  void setInt(int64_t value);
  void setDecimal(const Decimal& value);
  // The value through a picture ("d6", "n15.2", "s10"); without a picture,
  // toText() for texts and numbers and dd/mm/yyyy for dates.
  std::string formatted(std::string_view picture) const;

 private:
  Kind kind_ = Kind::None;
  void* ptr_ = nullptr;
  size_t maxLength_ = 0;
};

// ---------------------------------------------------------------- controls

enum class ControlKind {
  Entry,       // entry field
  Text,        // multi-line text box
  Spin,        // spin box
  Check,       // check box
  Option,      // option group of radio buttons
  Radio,       // radio button
  Button,
  List,        // list box
  DropList,    // drop-down list
  Combo,       // combo box
  DropCombo,   // drop-down combo box
  Progress,    // thermometer (progress bar)
  Prompt,      // prompt of an entry
  String,      // fixed text
  Display,     // string showing a variable
  Group,
  Sheet,
  Tab,
  Image,
  Panel,
  Box,
  Line,
  Region,
};

// The runtime's control-type codes (entry 8, button 9, check box 12, list 14,
// radio 21, drop list 33, progress 35, sheet 37, tab 38, ...).
int controlTypeCode(ControlKind kind);
std::string_view controlKindName(ControlKind kind);  // the definition format's word ("entry")
std::optional<ControlKind> controlKindFromName(std::string_view word);

inline constexpr int32_t kColorNone = -1;  // the runtime's "no colour": the default one

// How a control aligns its contents; None keeps its kind's own alignment.
enum class Justification { None, Left, Right, Centre, Decimal };

// One control and all its properties. Colours are 0BBGGRRh.
struct Control {
  int number = 0;
  ControlKind kind = ControlKind::String;
  std::string name;      // field name as the inspector shows it ("?LOC:FECHADESDE", "?PAUSE")
  std::string text;      // caption, prompt or button text; "" for an entry
  std::string picture;   // "d6", "n15.2", "s10" (without "@")
  std::string icon;      // "Calendar.ico"
  KeyCode key = 0;       // the control's own key (a button pressed by it, a field selected by it)
  std::string use;       // the variable it uses, by name ("Loc:FechaDesde"); "" for none
  int x = 0, y = 0, width = 0, height = 0;
  bool enabled = true;
  bool hidden = false;
  bool readOnly = false;
  bool required = false;
  bool defaultButton = false;  // pressed by Enter when no button has the focus
  bool singleLine = false;     // text boxes
  int parent = 0;              // the group, option, sheet or tab it stands in (0: the window)
  int32_t color = kColorNone;      // background
  int32_t fontColor = kColorNone;
  int fontStyle = 0;               // weight (400 normal, 700 bold); 0 = the window's
  std::string fontName;
  int fontSize = 0;
  int fontCharSet = 0;             // character set; 0 = the window's
  Justification justification = Justification::None;
  std::vector<std::string> rows;   // list rows (the "from" list)
  int selected = 0;                // list: selected row (1-based); sheet: shown tab (1-based)
  std::string value;               // radio: the value it gives its option; check: value when ticked
  std::string offValue;            // check: value when clear
  int companion = 0;               // combo boxes: the companion list control
  std::map<int, KeyCode> alerts;   // alert slots of the control (slot -> key)
  int progress = 0;                // thermometer position when it uses no variable (0..100)
  std::string tip;                 // the tool tip shown while the pointer rests on it; "|" breaks the line
  std::string msg;                 // the status-bar text shown while it has the focus
  int rowHeight = 0;               // lists: the height of one row, in the window's units; 0 = the font's
  int32_t gridColor = kColorNone;  // lists: the colour of the lines between rows; none = no lines
};

// ---------------------------------------------------------------- drawing layer

// What a window's code draws behind its controls: boxes, lines and texts with
// pen, fill and font colours, and blanked areas. The layer keeps what is
// still visible: blanking an area removes the items inside it.
struct Drawing {
  enum class Kind { Box, Line, Text };
  Kind kind = Kind::Box;
  int x = 0, y = 0, width = 0, height = 0;
  int32_t penColor = kColorNone;
  int32_t fillColor = kColorNone;
  int32_t fontColor = kColorNone;
  std::string text;
};

// ---------------------------------------------------------------- definitions

// A window (or report) definition as read from resources/windows/*.win. The
// format is documented in resources/windows/README.md.
struct WindowDefinition {
  std::string name;        // "P180$PROGRESSWINDOW"
  bool report = false;     // a report definition ("report NAME")
  std::string caption;
  int x = 0, y = 0, width = 0, height = 0;
  std::string icon;
  std::string fontName;
  int fontSize = 0;
  int timer = 0;           // initial timer, hundredths of a second
  std::vector<KeyCode> alerts;  // keys alerted on the window itself
  std::vector<Control> controls;  // in number order
  std::vector<std::pair<std::string, int>> bands;  // reports: band name, its control (Region) number
  std::string origin;      // file (or text origin) it was read from
};

// A definition file or text that cannot be read. The message names the file
// and the line.
class DefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the definitions in a text (one or more). `origin` names the file in
// error messages. Controls without a position get a plain top-to-bottom
// layout.
std::vector<WindowDefinition> parseWindowDefinitions(std::string_view text, std::string_view origin);
// Adds definitions to the process-wide table (replacing those of the same
// name); tests use it for definitions of their own.
void registerWindowDefinitions(std::string_view text, std::string_view origin);
// The definition of that name (case-insensitive). Looked up, in order, in the
// registered table, in the resource folder (setResourceFolder, else the
// environment variable TOLV_RESOURCES) and in the definitions compiled into
// the platform from resources/windows. Throws DefinitionError when it is
// nowhere or does not parse.
const WindowDefinition& windowDefinition(std::string_view name);
bool hasWindowDefinition(std::string_view name);
// Folder that holds a "windows" folder of .win files read at run time ahead
// of the compiled-in ones; "" to read only the compiled-in ones.
void setResourceFolder(std::string_view folder);
// The names of all definitions available (sorted).
std::vector<std::string> windowDefinitionNames();

// ---------------------------------------------------------------- messages and requests

// Tick is the check mark that boxes announcing a finished process show.
enum class MessageIcon { None, Information, Exclamation, Question, Stop, Tick };
std::string_view messageIconName(MessageIcon icon);  // "information", ...

// The standard buttons, as texts in the box's button list.
inline constexpr std::string_view kButtonsOk = "&Aceptar";
inline constexpr std::string_view kButtonsYesNo = "&Sí|&No";
inline constexpr std::string_view kButtonsOkCancel = "&Aceptar|&Cancelar";
inline constexpr std::string_view kButtonsYesNoCancel = "&Sí|&No|&Cancelar";
inline constexpr std::string_view kButtonsRetryCancel = "&Reintentar|&Cancelar";

struct MessageBox {
  std::string caption;
  std::string text;  // "|" breaks the line; kept as written
  MessageIcon icon = MessageIcon::None;
  std::vector<std::string> buttons;  // "&Abrir Archivo", ...
  int defaultButton = 1;             // 1-based
};

// Shows a message box modal to the current window and returns the number of
// the button chosen (1 = the first). `buttons` lists the texts separated by
// "|"; an empty list means one OK button. A default outside the list is 1.
int message(std::string_view text, std::string_view caption = "",
            MessageIcon icon = MessageIcon::None, std::string_view buttons = kButtonsOk,
            int defaultButton = 1);

// The runtime's stop message: shows its text and ends the procedure. It is
// raised as this exception, which the procedure's entry catches (see
// runProcedure); everything between unwinds, windows close as they are left.
class StopMessage : public std::runtime_error {
 public:
  explicit StopMessage(std::string text) : std::runtime_error(text), text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};
[[noreturn]] void stop(std::string_view text);
// Runs a procedure's body and catches its stop message: true when the body
// returned, false when it was stopped. Any other exception passes through.
bool runProcedure(const std::function<void()>& body);

// A scripted run that does not end: more events than the bound allows.
class EventLimitExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The bound on the events one run takes (each message box counts as one):
// the count starts again whenever a
// window opens while no other window of the thread is open (and when the
// bound is set). Default 1,000,000; 0 or less: no bound (a person at a
// screen).
void setEventLimit(long limit);
long eventLimit();
long eventsTaken();

// The clipboard (process-wide). Putting text on it tells the thread's user
// (UserInterface::clipboardSet).
void setClipboard(std::string_view text);
std::string clipboard();

// Requests to the shell and to run programs. Headless, they are recorded (the
// desktop may carry them out); the results are those of a request that was
// carried out: shellExecute > 32, runProgram 0.
int shellExecute(std::string_view verb, std::string_view target, std::string_view parameters = "",
                 std::string_view directory = "");
int runProgram(std::string_view commandLine, bool wait = false);

// The file dialog: the path chosen, or nothing when the user cancelled.
struct FileDialog {
  std::string title;
  std::string mask;      // "Archivos de Texto|*.txt|Todos|*.*"
  std::string initial;   // initial name or folder
  bool save = false;
  bool directory = false;  // choose a folder
};
std::optional<std::string> fileDialog(const FileDialog& dialog);

// A picker of a sibling library: the user chooses one row (or tags several,
// in a tagging picker) by its id. `chosen` false means cancelled.
struct PickRequest {
  std::string picker;  // the picker's name ("CBTES_TIPOS_ELEGIRCONTAG")
  std::string title;
  bool tagging = false;
};
struct PickAnswer {
  bool chosen = false;
  std::vector<std::string> ids;
};
PickAnswer pick(const PickRequest& request);

// Events posted to another thread (the host's window-list and navigation
// threads): recorded process-wide, in order.
struct PostedEvent {
  int code = 0;
  int control = 0;
  int thread = 0;      // the thread it was posted to
  int fromThread = 0;
};
// The runtime's thread number of the calling thread (1 for the first thread
// that asks, then 2, 3 ...).
int threadNumber();
void postToThread(int code, int thread, int control = 0);
std::vector<PostedEvent> postedEvents();
void clearPostedEvents();

// ---------------------------------------------------------------- windows

class Window;
class Report;

// What a person does when the window waits for input.
struct UserAction {
  enum class Kind {
    None,         // nothing left to do
    SetVariable,  // type a value into a variable (by name: "Loc:FechaDesde")
    Accept,       // press or accept a control (by number, text "&Procesar" or name "?Pause")
    Key,          // press a key
    Wait,         // do nothing for `count` timer events
  };
  Kind kind = Kind::None;
  std::string name;   // SetVariable: the variable; Accept: the control (number or text)
  std::string value;  // SetVariable: the value
  KeyCode key = 0;
  long count = 0;
};

// The user seam: the only place where the model meets a person (or a script,
// or later the desktop front-end).
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // The window asks for the next action when its queue is empty.
  virtual UserAction nextAction(Window& window) = 0;
  virtual int answerMessage(const MessageBox& box) = 0;  // 1-based
  virtual std::optional<std::string> chooseFile(const FileDialog& dialog) = 0;
  virtual PickAnswer choose(const PickRequest& request) = 0;
  // What was shown, for the user to see: windows opened, clipboard texts,
  // shell and program requests, stop messages, reports.
  virtual void windowOpened(const Window& window) = 0;
  virtual void clipboardSet(std::string_view text) = 0;
  virtual void shellRequested(std::string_view verb, std::string_view target) = 0;
  virtual void stopShown(std::string_view text) = 0;
  virtual void reportPrinted(std::string_view name, long lines, bool preview) = 0;
  // A window left its thread's stack (it closed or was destroyed); a screen
  // takes it away. Nothing by default.
  virtual void windowClosed(const Window& window);
  // The print preview of a report whose pages are printed; by default it is
  // only told, as reportPrinted(name, lines, true).
  virtual void previewReport(const Report& report);
  // Whether this user's window timers run on the real clock (a person at a
  // screen) rather than on virtual time (a script, where a timer event costs
  // nothing). Work stepped on timer events then keeps pace with the clock.
  virtual bool realTime() const { return false; }
};

// The user of this thread; nullptr restores the default user, a scripted one
// with an empty script (every box answered by its default, every window closed
// as Esc would). The object is not owned.
void setUserInterface(UserInterface* user);
UserInterface& userInterface();

// A window of the model. Built from its definition, bound to the procedure's
// variables, then opened; it closes when its event loop takes the close
// event, or when the object is destroyed. While open it is the top of its
// thread's window stack and the modal target of message boxes.
class Window {
 public:
  explicit Window(std::string_view definitionName);
  explicit Window(const WindowDefinition& definition);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& name() const { return definition_.name; }
  const WindowDefinition& definition() const { return definition_; }

  // Binds a variable by name (case-insensitive, "Loc:FechaDesde"); controls
  // whose use variable has that name show it. A name may be bound that no
  // control uses: the user can still set it.
  void bind(std::string_view variable, VarRef ref);
  VarRef* variable(std::string_view name);  // nullptr when not bound

  // Opening shows the window: it becomes the top of the thread's stack, the
  // user is told (UserInterface::windowOpened), and the open, gain-focus and
  // first selection events are queued.
  void open();
  bool isOpen() const { return open_; }
  bool isClosed() const { return closed_; }
  // Queues the close event, as the close box does.
  void close() { post(event::kCloseWindow); }
  // Closes at once (no event): the window leaves the stack.
  void destroy();

  std::string caption() const { return caption_; }
  void setCaption(std::string_view caption) { caption_ = std::string(caption); }
  int timer() const { return timer_; }
  void setTimer(int hundredths) { timer_ = hundredths < 0 ? 0 : hundredths; }
  long virtualTime() const { return virtualTime_; }  // hundredths elapsed on the timer
  int32_t fontColor() const { return fontColor_; }
  void setFontColor(int32_t c) { fontColor_ = c; }
  int32_t penColor() const { return penColor_; }
  void setPenColor(int32_t c) { penColor_ = c; }
  bool iconized() const { return iconized_; }
  void setIconized(bool v) { iconized_ = v; }
  std::string userText;  // free text a window manager may keep

  // Controls. control() throws std::out_of_range naming the window and the
  // number; find() gives nullptr.
  Control& control(int number);
  const Control& control(int number) const;
  Control* find(int number);
  const Control* find(int number) const;
  std::vector<int> controlNumbers() const;  // ascending
  int firstField() const;  // lowest control number (0 when none)
  int lastField() const;   // highest
  // A control by number ("23"), name ("?Pause", case-insensitive), use
  // variable ("Loc:FechaDesde") or text ("&Procesar", also without "&" and
  // case-insensitive); 0 when none matches.
  int resolveControl(std::string_view reference) const;
  // The control that uses the variable of that name; 0 when none.
  int controlOf(std::string_view variable) const;
  // Creates a control (its number must be free; 0 takes the next free one)
  // and returns its number; destroy removes one, if it exists.
  int createControl(Control control);
  void destroyControl(int number);

  // Common properties.
  void setText(int number, std::string_view text);
  std::string text(int number) const;
  void enable(int number, bool on = true);
  void disable(int number) { enable(number, false); }
  void hide(int number, bool on = true);
  void unhide(int number) { hide(number, false); }
  void setReadOnly(int number, bool on = true);
  void setKey(int number, KeyCode key);
  void setRows(int number, std::vector<std::string> rows);
  // Visible: not hidden, nor inside a hidden control or a tab not shown.
  bool isVisible(int number) const;
  // What a person sees in a control: a variable's value through the
  // control's picture, a thermometer's position, or the control's text.
  std::string contents(int number) const;
  // A thermometer's position (0..100).
  int progress(int number) const;
  void setProgress(int number, int value);

  // Focus: the control that holds it (0 when none). select() moves it and
  // queues the selected event.
  int focus() const { return focus_; }
  void select(int number);
  // The control Tab (step 1) or Shift+Tab (step -1) moves the focus to from
  // `number`: the next enabled, visible control that takes the focus, in
  // number order, wrapping around; 0 when there is none.
  int nextInTabOrder(int number, int step = 1) const;
  // Whether the control can take the focus now.
  bool canFocus(int number) const { return focusable(number); }

  // Alerts: keys that reach the window as alert-key events instead of their
  // ordinary effect.
  void alert(KeyCode key);
  void removeAlert(KeyCode key);
  bool alerted(KeyCode key) const;
  // A key alerted on one control, in one of its slots.
  void alertOn(int number, int slot, KeyCode key);

  // The queue.
  void post(int code, int control = 0, KeyCode key = 0);
  bool queueEmpty() const { return queue_.empty(); }
  // The runtime's PRESSKEY: the key goes to the keystroke buffer as if typed.
  void pressKey(KeyCode key);
  // Takes the next event into event(). When the queue is empty it handles
  // typed keys, then asks the user; with nothing left to do it fires the timer
  // when it runs, otherwise the user presses Esc. Returns false once the
  // window has taken its close event (unless cancelClose() was called while
  // that event was handled), and then closes the window. Throws
  // EventLimitExceeded past the thread's bound.
  bool accept();
  const Event& event() const { return event_; }
  // While handling the close event: keep the window open.
  void cancelClose() { closeCancelled_ = true; }

  // What the user does, as the scripted user (and the desktop) drive it;
  // public so that a window's code may press keys or controls too. Pressing
  // selects the control (selected event) and accepts it (accepted event; a
  // check box toggles its variable, a radio sets its option's and is
  // accepted as the option, a tab shows itself: tab-changing and
  // new-selection on its sheet). Setting a variable types the value into
  // the control that uses it (selected, then for lists new-selection, then
  // accepted); a variable no usable control shows is just set. A key has
  // its alert, the control whose key it is, or its ordinary effect (Esc
  // closes, Tab and Shift+Tab move the focus, Enter presses the focused or
  // the default button). Throw ScriptError for what a person could not do:
  // a hidden or disabled control, one that is not pressed, a value that is
  // not of the variable's kind, a variable that is not bound.
  void userAccept(int number);
  void userKey(KeyCode key);
  void userSet(std::string_view variable, std::string_view value);

  // The drawing layer.
  void drawBox(int x, int y, int width, int height, int32_t fillColor);
  void drawLine(int x, int y, int width, int height);
  void drawText(int x, int y, std::string_view text);
  void blank(int x, int y, int width, int height);
  const std::vector<Drawing>& drawings() const { return drawings_; }

 private:
  void build();
  bool focusable(int number) const;
  void moveFocus(int step);
  bool handleKey(KeyCode key);
  void takeUserAction();
  void fireTimer();

  WindowDefinition definition_;
  std::vector<Control> controls_;  // sorted by number
  std::map<std::string, VarRef> variables_;  // by upper-case name
  std::string caption_;
  int timer_ = 0;
  long virtualTime_ = 0;
  int32_t fontColor_ = kColorNone;
  int32_t penColor_ = kColorNone;
  bool iconized_ = false;
  std::vector<KeyCode> alerts_;
  std::vector<Event> queue_;  // front first
  std::vector<KeyCode> keystrokes_;
  Event event_;
  int focus_ = 0;
  long waiting_ = 0;  // timer events the user still waits
  bool open_ = false;
  bool closed_ = false;
  bool closeCancelled_ = false;
  std::vector<Drawing> drawings_;
};

// The open windows of this thread, the innermost last.
Window* topWindow();

// ---------------------------------------------------------------- reports

// The measuring unit of a report's positions and sizes.
enum class ReportUnit { None, Points, Millimetres, Thousandths /* of an inch */ };
// The paper code of a paper of the report's own size (paperWidth x paperHeight).
inline constexpr int kPaperUser = 256;

// A report's own settings, which its designer edits: position and size,
// background, font, paper and unit. Built from the definition (position,
// size, font); the rest starts as "the printer's own".
struct ReportPage {
  int x = 0, y = 0, width = 0, height = 0;
  int32_t color = kColorNone;  // background
  std::string fontName;
  int fontSize = 0;
  int32_t fontColor = kColorNone;
  int fontStyle = 0;
  int fontCharSet = 0;
  int paper = 0;  // the paper code; 0: the printer's default
  int paperWidth = 0, paperHeight = 0;  // a kPaperUser paper, in the report's unit
  bool landscape = false;
  ReportUnit unit = ReportUnit::None;
};

// One control of a printed band as the page shows it: its place and size
// within the band (in the report's unit), its text, and how it is drawn.
struct ReportCell {
  int control = 0;  // the control's number
  int x = 0, y = 0, width = 0, height = 0;
  ControlKind kind = ControlKind::String;
  std::string text;
  bool alignRight = false;  // numbers (an "n" picture) stand at the right of their place
  int fontSize = 0;         // 0: the report's
  bool bold = false;
};

// A printed report: its definition lists bands (header, detail, totals,
// footer) and their controls. Printing a band records the contents of its
// controls as one line; the lines stand for the pages, and the printer lays
// them out on pages (writeReportPdf).
class Report {
 public:
  explicit Report(std::string_view definitionName);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  const std::string& name() const { return definition_.name; }
  void bind(std::string_view variable, VarRef ref);
  void open();
  void close();
  bool isOpen() const { return open_; }
  Control& control(int number);
  Control* find(int number);
  std::vector<int> controlNumbers() const;  // ascending
  void setText(int number, std::string_view text);
  // The controls of the band (by its name, case-insensitive) as a line of
  // texts separated by " | ". Throws std::out_of_range for an unknown band.
  void print(std::string_view band);
  struct Line {
    std::string band;
    std::string text;
    std::vector<ReportCell> cells;
    int height = 0;  // the band's height
  };
  // The cells of a band with the values they show now (a header or footer
  // is laid out on every page with these); empty for an unknown band.
  std::vector<ReportCell> bandCells(std::string_view band, int* height = nullptr) const;
  // The control that shows the page number on each page (0: none).
  void setPageNumberControl(int number) { pageNumberControl_ = number; }
  int pageNumberControl() const { return pageNumberControl_; }
  const std::vector<Line>& lines() const { return lines_; }
  std::string caption() const { return definition_.caption; }
  ReportPage& page() { return page_; }
  const ReportPage& page() const { return page_; }
  int lastField() const;  // highest control number (0 when none)

 private:
  std::string contents(const Control& c) const;
  WindowDefinition definition_;
  ReportPage page_;
  std::map<std::string, VarRef> variables_;
  bool open_ = false;
  std::vector<Line> lines_;
  int pageNumberControl_ = 0;
};

// The printer. Printed reports are laid out on A4 pages (the report's
// positions in millimetres): the header band at the top of every page, the
// printed bands one under the other, a new page when the next one does not
// fit above the footer, and the footer at the foot; the page-number control
// shows the page. writeReportPdf writes them as a PDF file: true when
// written; false, with the reason in `error`, when not.
bool writeReportPdf(const Report& report, std::string_view path, std::string* error = nullptr);
// The printer's name, as the print setup shows it.
std::string printerName();
// Where the reports printed or previewed on any thread are written as PDF
// ("" : nowhere; the pages are only recorded). The host's --print sets it.
void setPrintFile(std::string_view path);
std::string printFile();
// Prints the report to the print file when there is one; true when there is
// none or the file was written (false: the reason in `error`).
bool printToFile(const Report& report, std::string* error = nullptr);

// ---------------------------------------------------------------- the user

// What a person could not do (a hidden or disabled control, a value that is
// not of the variable's kind), and a script that cannot be read; the message
// names what, and for a script its origin and line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Installs a user on this thread for its lifetime and restores the previous
// one afterwards.
class UserScope {
 public:
  explicit UserScope(UserInterface& user);
  ~UserScope();
  UserScope(const UserScope&) = delete;
  UserScope& operator=(const UserScope&) = delete;

 private:
  UserInterface* previous_;
};

}  // namespace tolv
