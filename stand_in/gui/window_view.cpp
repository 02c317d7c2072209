// The widgets of one model window.
#include "stand_in/gui/window_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "platform/runtime/pictures.h"
#include "stand_in/runtime/window/thread_state.h"

namespace tolv::gui {

// ---------------------------------------------------------------- units, fonts, colours

DialogUnits DialogUnits::of(const QFont& font) {
  QFontMetricsF metrics(font);
  DialogUnits units;
  // The average width of the 52 letters, as dialog units are defined.
  units.baseX = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  units.baseY = metrics.height();
  // A font that reports no size would shrink the window and its controls to nothing, so fixed
  // sizes stand in.
  if (units.baseX <= 0) units.baseX = 6;
  if (units.baseY <= 0) units.baseY = 13;
  return units;
}

// A horizontal unit is a quarter of the average letter width, and a vertical one an eighth of the
// font height. With bases 6 and 13, 100 units across are 150 pixels and 10 units down are 16.25,
// rounded to 16.
int DialogUnits::x(int units) const { return int(std::lround(units * baseX / 4.0)); }
int DialogUnits::y(int units) const { return int(std::lround(units * baseY / 8.0)); }

// The size is the distance between two rounded edges, not a rounded size, so controls that touch
// in dialog units also touch in pixels. With baseX 5, a control at 1 of width 1 runs from pixel 1
// to 3, and its neighbour at 2 starts at 3.
QRect DialogUnits::rect(int left, int top, int width, int height) const {
  const int l = x(left), t = y(top);
  return QRect(l, t, x(left + width) - l, y(top + height) - t);
}

// A family that is not installed leaves the system's font in place, and a size of zero or less
// leaves its size.
QFont windowFont(const std::string& name, int pointSize) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (!name.empty()) {
    const QString family = QString::fromStdString(name);
    if (QFontDatabase::hasFamily(family)) font.setFamily(family);
  }
  if (pointSize > 0) font.setPointSize(pointSize);
  return font;
}

// Red is in the lowest byte, then green, then blue, so 255 is pure red. No colour, or a negative
// value, gives an invalid QColor, which callers test to keep the default look.
QColor modelColor(int32_t color) {
  if (color == kColorNone || color < 0) return QColor();
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

namespace {

// A caption with the runtime's "&" marks as Qt shows them: Qt reads the same
// marks, so they stay on what takes a mnemonic and are taken off plain texts.
QString plainText(const std::string& text) {
  return QString::fromStdString(window_detail::withoutAmpersands(text));
}

QString mnemonicText(const std::string& text) { return QString::fromStdString(text); }

// Decides the creation order in reconcile: these kinds are made first so that other controls are
// stacked above them.
bool isContainer(ControlKind kind) {
  switch (kind) {
    case ControlKind::Group:
    case ControlKind::Option:
    case ControlKind::Sheet:
    case ControlKind::Panel:
    case ControlKind::Box:
    case ControlKind::Region: return true;
    default: return false;
  }
}

// A control counts as enabled when neither it nor a parent up the chain is disabled. The chain
// ends at parent 0, at a control that is its own parent, or at a parent that is not found; the
// limit of 64 ends a chain that loops.
bool enabledInModel(const Window& window, const Control& control) {
  const Control* c = &control;
  for (int guard = 0; c && guard < 64; ++guard) {
    if (!c->enabled) return false;
    if (c->parent == 0 || c->parent == c->number) break;
    c = window.find(c->parent);
  }
  return true;
}

// A standard icon for the icon files the system's buttons name.
QIcon iconFor(const std::string& file, QStyle* style) {
  // Names are matched by their beginning, ignoring case, so "Grabar.ico" gets the save icon. An
  // unknown name gives a null icon, which create tests for.
  QString name = QString::fromStdString(file).toLower();
  if (name.startsWith("aceptar") || name.startsWith("ok")) return style->standardIcon(QStyle::SP_DialogOkButton);
  if (name.startsWith("cancelar")) return style->standardIcon(QStyle::SP_DialogCancelButton);
  if (name.startsWith("salir")) return style->standardIcon(QStyle::SP_DialogCloseButton);
  if (name.startsWith("abrir") || name.startsWith("open")) return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (name.startsWith("grabar") || name.startsWith("save")) return style->standardIcon(QStyle::SP_DialogSaveButton);
  return QIcon();
}

// Gives the style as one string, empty when the control sets no colours or row height, so that
// update can compare it with the last one applied.
std::string styleSheetOf(const Control& control, const QString& type, const DialogUnits& units) {
  QString style;
  const QColor back = modelColor(control.color);
  const QColor fore = modelColor(control.fontColor);
  if (back.isValid()) style += "background-color: " + back.name() + ";";
  if (fore.isValid()) style += "color: " + fore.name() + ";";
  // A list's rows: their height in the window's units (the line under a
  // row, in the grid's colour, is part of it).
  QString rows;
  if (control.kind == ControlKind::List) {
    const QColor grid = modelColor(control.gridColor);
    // The grid line takes one pixel of the row. With baseY 13, a row of 8 units is 13 pixels, or
    // 12 plus the line when there is a grid colour. The height is at least one pixel.
    if (control.rowHeight > 0)
      rows += "height: " + QString::number(std::max(1, units.y(control.rowHeight) - (grid.isValid() ? 1 : 0))) + "px;";
    if (grid.isValid()) rows += "border-bottom: 1px solid " + grid.name() + ";";
  }
  QString sheet;
  if (!style.isEmpty()) sheet += type + " { " + style + " }";
  // The row rules go under "::item", so that height and border apply to the rows and not to the
  // list as a whole.
  if (!rows.isEmpty()) sheet += (sheet.isEmpty() ? "" : " ") + type + "::item { " + rows + " }";
  return sheet.toStdString();
}

}  // namespace

// ---------------------------------------------------------------- the view

WindowView::WindowView(const Window& window, QWidget* parent) : QWidget(parent, Qt::Window) {
  const WindowDefinition& d = window.definition();
  // The font must be settled before the units are measured from it, and the units before refresh
  // places the controls.
  font_ = windowFont(d.fontName, d.fontSize);
  setFont(font_);
  units_ = DialogUnits::of(font_);
  setObjectName(QString::fromStdString(window.name()));
  // The window keeps its defined size, with at least 80 by 40 pixels; showStatusText alone makes
  // it taller later.
  setFixedSize(std::max(units_.x(d.width), 80), std::max(units_.y(d.height), 40));
  refresh(window);
}

WindowView::~WindowView() = default;

// From here on queue and refresh do nothing, so the view no longer touches a model window that may
// be gone.
void WindowView::detach() {
  attached_ = false;
  steps_.clear();
}

// Call this after hasSteps has said there is one; taking from an empty queue is undefined.
Step WindowView::takeStep() {
  Step step = std::move(steps_.front());
  steps_.pop_front();
  return step;
}

// Steps run later, in the order queued, when GuiUser::nextAction takes them. The signal wakes that
// method if it is blocked in its event loop.
void WindowView::queue(Step step) {
  if (!attached_) return;
  steps_.push_back(std::move(step));
  emit stepQueued();
}

// For a tab this is the bar of its sheet, shared with the other tabs there; tabIndexOf tells the
// two cases apart.
QWidget* WindowView::widgetOf(int control) const {
  auto found = shown_.find(control);
  return found == shown_.end() ? nullptr : found->second.widget.data();
}

int WindowView::tabIndexOf(int control) const {
  auto found = shown_.find(control);
  return found == shown_.end() ? -1 : found->second.tabIndex;
}

// Climbs from the widget towards the view, so a part inside a control, such as the line edit of a
// combo box, leads to that control. Tabs are passed over because they share their sheet's bar,
// which therefore gives the sheet. The result is 0 when no control is found.
int WindowView::controlOfWidget(const QWidget* widget) const {
  for (const QWidget* w = widget; w && w != this; w = w->parentWidget())
    for (const auto& [number, shown] : shown_)
      if (shown.widget == w && shown.tabIndex < 0) return number;
  return 0;
}

void WindowView::closeEvent(QCloseEvent* event) {
  // The close box asks the model; the window goes when the model closes it.
  event->ignore();
  queue([](Window& w) { w.close(); });
}

void WindowView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The first activation comes from the window being opened and is just noted. Later ones mean the
  // person came back to it, and the model is told.
  if (wasActive_) queue([](Window& w) { w.post(event::kGainFocus); });
  wasActive_ = true;
}

void WindowView::paintEvent(QPaintEvent*) {
  // The drawing layer, behind the controls.
  QPainter painter(this);
  for (const Drawing& d : drawings_) {
    const QRect r = units_.rect(d.x, d.y, d.width, d.height);
    const QColor pen = modelColor(d.penColor);
    switch (d.kind) {
      case Drawing::Kind::Box: {
        const QColor fill = modelColor(d.fillColor);
        painter.setPen(pen.isValid() ? QPen(pen) : QPen(Qt::NoPen));
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        // A pen draws the right and bottom edges one pixel beyond the rectangle, so it is shrunk
        // by one to keep a thin outline within its place.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        break;
      }
      case Drawing::Kind::Line:
        painter.setPen(pen.isValid() ? pen : palette().color(QPalette::WindowText));
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
      case Drawing::Kind::Text: {
        const QColor fore = modelColor(d.fontColor);
        painter.setPen(fore.isValid() ? fore : palette().color(QPalette::WindowText));
        // The drawing's y is the top of the text, while drawText wants the baseline, so the font's
        // ascent is added.
        painter.drawText(QPoint(units_.x(d.x), units_.y(d.y) + QFontMetrics(font_).ascent()),
                         QString::fromStdString(d.text));
        break;
      }
    }
  }
}

// Brings the widgets in line with the model. While `syncing_` is set the handlers of the widgets
// return early, so changes made here are not taken for the person's and queued back to the model.
void WindowView::refresh(const Window& window) {
  if (!attached_) return;
  syncing_ = true;
  setWindowTitle(QString::fromStdString(window.caption()));
  // Comes before the updates so that new controls have their widgets and those that went have lost
  // theirs.
  reconcile(window);
  for (int number : window.controlNumbers()) {
    auto found = shown_.find(number);
    if (found != shown_.end()) update(window, window.control(number), found->second);
  }
  showStatusText(window);
  // The model's focus is the screen's.
  if (QWidget* focused = widgetOf(window.focus()); focused && tabIndexOf(window.focus()) < 0 &&
                                                   focused->isVisible() && focused->isEnabled() &&
                                                   !focused->hasFocus())
    focused->setFocus(Qt::OtherFocusReason);
  // refresh runs on each turn of the wait, so the drawings are compared field by field and a
  // repaint is asked for when something differs.
  if (drawings_.size() != window.drawings().size() ||
      !std::equal(drawings_.begin(), drawings_.end(), window.drawings().begin(), [](const Drawing& a, const Drawing& b) {
        return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
               a.penColor == b.penColor && a.fillColor == b.fillColor && a.fontColor == b.fontColor && a.text == b.text;
      })) {
    drawings_ = window.drawings();
    // Named in full because this class's own `update`, which takes a control, hides the one that
    // repaints.
    QWidget::update();
  }
  syncing_ = false;
}

void WindowView::showStatusText(const Window& window) {
  // The bar comes with the first status text, under the window's controls,
  // so a window without any keeps the size its definition gives it.
  if (!status_) {
    const std::vector<int> numbers = window.controlNumbers();
    // Until some control has a message there is no bar, and the window keeps its defined height.
    if (std::none_of(numbers.begin(), numbers.end(), [&](int n) { return !window.control(n).msg.empty(); })) return;
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    const int barHeight = status_->sizeHint().height();
    // The bar goes where the window used to end, and the window then grows by its height: at 300
    // pixels with a bar of 22, the bar starts at 300 and the window becomes 322 high.
    status_->setGeometry(0, height(), width(), barHeight);
    setFixedSize(width(), height() + barHeight);
    status_->show();
  }
  const Control* focused = window.find(window.focus());
  const QString text = focused ? QString::fromStdString(focused->msg) : QString();
  // Showing the same text again at each refresh would be wasted work, so just a change gets
  // through.
  if (status_->currentMessage() == text) return;
  if (text.isEmpty())
    status_->clearMessage();
  else
    status_->showMessage(text);
}

void WindowView::reconcile(const Window& window) {
  // Controls destroyed (or of another kind now) lose their widgets.
  for (auto it = shown_.begin(); it != shown_.end();) {
    const Control* c = window.find(it->first);
    // A control whose number now belongs to another kind loses its entry here and gets a new
    // widget further down in the same call.
    if (!c || c->kind != it->second.kind) {
      // A tab does not own the widget it points to: the bar belongs to its sheet, and deleting it
      // here would take the remaining tabs along.
      if (it->second.tabIndex < 0 && it->second.widget) it->second.widget->deleteLater();
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
  // Containers first, so that what stands in them is drawn over them.
  const std::vector<int> numbers = window.controlNumbers();
  for (int pass = 0; pass < 2; ++pass)
    for (int number : numbers) {
      const Control& c = window.control(number);
      // The first pass makes the containers and the second the rest; controls that already have an
      // entry are left alone.
      if (isContainer(c.kind) != (pass == 0) || shown_.count(number)) continue;
      if (c.kind == ControlKind::Tab) continue;  // after the sheets, below
      Shown shown;
      shown.kind = c.kind;
      shown.widget = create(window, c);
      if (shown.widget) {
        shown.widget->setProperty("tolvControl", number);
        shown.widget->setProperty("tolvKind", QString::fromUtf8(controlKindName(c.kind).data()));
        shown.widget->installEventFilter(this);
        // The focus often lands on a part inside a control, so the parts are watched as well;
        // otherwise eventFilter would miss the person moving there.
        for (QWidget* child : shown.widget->findChildren<QWidget*>()) child->installEventFilter(this);
        shown.widget->show();
      }
      // The entry is stored even when no widget was made, so creation is not tried again at each
      // refresh.
      shown_[number] = std::move(shown);
    }
  // Tabs are the entries of their sheet's bar.
  for (int number : numbers) {
    const Control& c = window.control(number);
    if (c.kind != ControlKind::Tab || shown_.count(number)) continue;
    Shown shown;
    shown.kind = c.kind;
    shown.sheet = c.parent;
    auto sheet = shown_.find(c.parent);
    // A tab whose parent has no tab bar still gets an entry, but without a widget, and update then
    // passes over it.
    if (sheet != shown_.end())
      if (auto* bar = qobject_cast<QTabBar*>(sheet->second.widget.data())) {
        int index = 0;
        // A tab's place is the number of tabs of the same sheet with lower control numbers. With
        // tabs 5, 8 and 9, number 8 goes to index 1.
        for (int other : numbers)
          if (other != number && window.control(other).kind == ControlKind::Tab &&
              window.control(other).parent == c.parent && other < number)
            ++index;
        shown.tabIndex = bar->insertTab(index, mnemonicText(c.text));
        shown.widget = bar;
      }
    shown_[number] = std::move(shown);
  }
}

// Makes the widget for one control and connects what the person can do with it. The handlers
// capture the control's number and not the control, since they run later, when the model may have
// changed.
QWidget* WindowView::create(const Window& window, const Control& c) {
  QWidget* w = nullptr;
  const int number = c.number;
  switch (c.kind) {
    case ControlKind::Entry: w = new QLineEdit(this); break;
    case ControlKind::Text:
      if (c.singleLine)
        w = new QLineEdit(this);
      else
        w = new QPlainTextEdit(this);
      break;
    case ControlKind::Spin: {
      auto* spin = new QSpinBox(this);
      // A spin box runs from 0 to 99 by default and would cut off the model's values beyond that.
      spin->setRange(-999999999, 999999999);
      w = spin;
      break;
    }
    case ControlKind::Check: {
      auto* check = new QCheckBox(mnemonicText(c.text), this);
      // `clicked` comes from the person and not from setChecked, so ticking the box in update does
      // not send anything to the model.
      connect(check, &QCheckBox::clicked, this, [this, number] {
        if (!syncing_) queue([number](Window& win) { win.userAccept(number); });
      });
      w = check;
      break;
    }
    case ControlKind::Option: {
      w = new QGroupBox(plainText(c.text), this);
      auto* group = new QButtonGroup(this);
      group->setExclusive(true);
      // Radios look up their group here by their parent's number. Options are containers and so
      // are made before them.
      optionGroups_[number] = group;
      break;
    }
    case ControlKind::Radio: {
      auto* radio = new QRadioButton(mnemonicText(c.text), this);
      // The radios are all direct children of the view, and Qt would otherwise treat them as one
      // set in which just one can be on, across different options.
      radio->setAutoExclusive(false);
      auto group = optionGroups_.find(c.parent);
      if (group != optionGroups_.end()) group->second->addButton(radio);
      connect(radio, &QRadioButton::clicked, this, [this, number] {
        if (!syncing_) queue([number](Window& win) { win.userAccept(number); });
      });
      w = radio;
      break;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(mnemonicText(c.text), this);
      QIcon icon = iconFor(c.icon, style());
      if (!icon.isNull()) button->setIcon(icon);
      // A button known only by its icon (the calendar buttons) still says what it is.
      if (c.text.empty() && icon.isNull() && !c.icon.empty()) {
        button->setText(QStringLiteral("..."));
        button->setToolTip(QString::fromStdString(c.icon));
      }
      button->setAutoDefault(false);
      button->setDefault(c.defaultButton);
      connect(button, &QPushButton::clicked, this, [this, number] {
        if (syncing_) return;
        // What was typed is queued before the press, so the model has the new values when it
        // handles the button.
        commitEdits();
        queue([number](Window& win) { win.userAccept(number); });
      });
      w = button;
      break;
    }
    case ControlKind::List: {
      auto* list = new QListWidget(this);
      // The double click accepts the list; the row itself was already sent by the handler of
      // currentRowChanged.
      connect(list, &QListWidget::itemDoubleClicked, this, [this, number] {
        if (!syncing_) queue([number](Window& win) { win.userAccept(number); });
      });
      w = list;
      break;
    }
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
      auto* combo = new QComboBox(this);
      combo->setEditable(c.kind != ControlKind::DropList);
      w = combo;
      break;
    }
    case ControlKind::Progress: {
      auto* bar = new QProgressBar(this);
      bar->setRange(0, 100);
      bar->setTextVisible(false);
      w = bar;
      break;
    }
    case ControlKind::Prompt:
    case ControlKind::String:
    case ControlKind::Display: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      w = label;
      break;
    }
    case ControlKind::Group: w = new QGroupBox(plainText(c.text), this); break;
    case ControlKind::Sheet: {
      auto* bar = new QTabBar(this);
      bar->setDrawBase(true);
      bar->setExpanding(false);
      connect(bar, &QTabBar::tabBarClicked, this, [this, number](int index) {
        if (syncing_ || index < 0) return;
        // The tab clicked is looked up when the step runs, among the controls the window has then.
        // The counter moves on for tabs of this sheet alone, so index 1 finds the second of them.
        queue([number, index](Window& win) {
          int seen = 0;
          for (int n : win.controlNumbers())
            if (win.control(n).kind == ControlKind::Tab && win.control(n).parent == number && seen++ == index) {
              win.userAccept(n);
              return;
            }
        });
      });
      w = bar;
      break;
    }
    case ControlKind::Image: {
      auto* label = new QLabel(this);
      label->setFrameShape(QFrame::NoFrame);
      w = label;
      break;
    }
    case ControlKind::Panel: {
      auto* frame = new QFrame(this);
      frame->setFrameShape(QFrame::StyledPanel);
      frame->setFrameShadow(QFrame::Sunken);
      w = frame;
      break;
    }
    case ControlKind::Box: {
      auto* frame = new QFrame(this);
      frame->setFrameShape(QFrame::Box);
      w = frame;
      break;
    }
    case ControlKind::Line: {
      auto* frame = new QFrame(this);
      // The longer side decides whether the line is drawn across or down.
      frame->setFrameShape(c.width >= c.height ? QFrame::HLine : QFrame::VLine);
      w = frame;
      break;
    }
    case ControlKind::Region: {
      w = new QWidget(this);
      // A region has nothing to click, so the mouse goes through it to what lies beneath.
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
      break;
    }
    case ControlKind::Tab: break;
  }
  if (!w) return nullptr;
  // A control that sets just a font name or just a size takes the other from the window's
  // definition.
  if (!c.fontName.empty() || c.fontSize > 0) w->setFont(windowFont(c.fontName.empty() ? window.definition().fontName : c.fontName,
                                                                    c.fontSize > 0 ? c.fontSize : window.definition().fontSize));
  connectEdits(number, w, c);
  // The sheet's bar stands at the top of the sheet's place.
  QRect r = units_.rect(c.x, c.y, c.width, c.height);
  w->setGeometry(r);
  // A prompt is the label of the field after it: its mnemonic moves there.
  if (c.kind == ControlKind::Prompt)
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const std::vector<int> numbers = window.controlNumbers();
      auto it = std::upper_bound(numbers.begin(), numbers.end(), number);
      if (it != numbers.end())
        if (QWidget* buddy = widgetOf(*it)) label->setBuddy(buddy);
    }
  return w;
}

// The variable and picture are copied because the handlers outlive the control reference. A
// multi-line text has no branch here: its contents are sent by eventFilter when it loses the
// focus, or by commitEdits.
void WindowView::connectEdits(int number, QWidget* w, const Control& c) {
  const std::string use = c.use;
  const std::string picture = c.picture;
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    connect(edit, &QLineEdit::editingFinished, this, [this, number, edit, use, picture] {
      if (syncing_) return;
      auto& shown = shown_[number];
      const std::string typed = edit->text().toStdString();
      // editingFinished comes on Enter and again when the focus leaves. `lastText` already holds
      // the value the second time, so it is sent once.
      if (typed == shown.lastText) return;
      shown.lastText = typed;
      queueSet(number, use, typed, picture);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // `activated` comes when the person picks a row, not when update sets the index.
    connect(combo, &QComboBox::activated, this, [this, number, combo, use](int index) {
      if (syncing_ || index < 0) return;
      const std::string row = combo->itemText(index).toStdString();
      shown_[number].lastText = row;
      queueRowChosen(number, index, use, row);
    });
  } else if (auto* list = qobject_cast<QListWidget*>(w)) {
    connect(list, &QListWidget::currentRowChanged, this, [this, number, list, use](int index) {
      // A list reports row -1 when it is left without a current row, and then there is nothing to
      // send.
      if (syncing_ || index < 0) return;
      queueRowChosen(number, index, use, list->item(index)->text().toStdString());
    });
  } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
    connect(spin, &QSpinBox::editingFinished, this, [this, number, spin, use, picture] {
      if (syncing_) return;
      const std::string typed = spin->text().toStdString();
      if (typed == shown_[number].lastText) return;
      shown_[number].lastText = typed;
      queueSet(number, use, typed, picture);
    });
  }
}

// Queues the text the person has changed but not yet left, for line edits, multi-line texts and
// spin boxes. It must run before a key or button press is queued, so that the model meets the new
// value first.
void WindowView::commitEdits() {
  for (auto& [number, shown] : shown_) {
    QWidget* w = shown.widget.data();
    // A tab's widget is its sheet's bar, which holds nothing typed.
    if (!w || shown.tabIndex >= 0) continue;
    std::string typed;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
      typed = edit->text().toStdString();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
      typed = text->toPlainText().toStdString();
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
      typed = spin->text().toStdString();
    else
      continue;
    if (typed == shown.lastText) continue;
    shown.lastText = typed;
    // The variable and picture are read from the properties that update puts on the widget.
    queueSet(number, w->property("tolvUse").toString().toStdString(), typed,
             w->property("tolvPicture").toString().toStdString());
  }
}

void WindowView::queueSet(int number, const std::string& variable, const std::string& typed,
                          const std::string& picture) {
  // A control without a variable has nowhere to put the value.
  if (variable.empty()) return;
  queue([number, variable, typed, picture](Window& win) {
    // The variable is looked up when the step runs; if the window has none by that name then, the
    // typed text is dropped.
    VarRef* v = win.variable(variable);
    if (!v) return;
    // What the person typed is read through the control's picture, as the
    // runtime reads an entry; a date that is no date is refused.
    std::string value = typed;
    // Text variables take what was typed as it stands. For other kinds the picture is undone
    // first, and if that fails the typed text is passed on unchanged.
    if (!picture.empty() && v->kind() != VarRef::Kind::Text) {
      try {
        value = deformat(typed, picture);
      } catch (const std::invalid_argument&) {
      }
    }
    // A date that reads as 0 although something was typed is refused; a blank entry passes and
    // stores 0. GuiUser::nextAction catches the error, beeps, and the next refresh shows the
    // model's value again.
    if (v->kind() == VarRef::Kind::Date && value == "0" && !QString::fromStdString(typed).trimmed().isEmpty())
      throw ScriptError("\"" + typed + "\" is not a date");
    (void)number;
    win.userSet(variable, value);
  });
}

void WindowView::queueRowChosen(int number, int index, const std::string& use, const std::string& row) {
  // A list that uses a variable is typed into as its row; one without moves
  // its selection.
  queue([number, index, use, row](Window& win) {
    if (!use.empty() && win.variable(use)) {
      win.userSet(use, row);
    } else {
      // The model counts rows from 1 and Qt from 0. The selection is set before the event is
      // posted, so whoever handles the event finds the new row.
      win.control(number).selected = index + 1;
      if (win.focus() != number) win.select(number);
      win.post(event::kNewSelection, number);
    }
  });
}

// The tests are made when the step runs, since an earlier step may have moved the focus or
// disabled the control.
void WindowView::queueFocus(int number) {
  queue([number](Window& win) {
    if (win.focus() != number && win.canFocus(number)) win.select(number);
  });
}

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
  // While syncing, a focus change comes from refresh following the model, so it is not sent back
  // as the person's move.
  if (event->type() == QEvent::FocusIn && !syncing_) {
    if (auto* w = qobject_cast<QWidget*>(watched))
      if (int number = controlOfWidget(w)) queueFocus(number);
  } else if (event->type() == QEvent::FocusOut && !syncing_) {
    // QPlainTextEdit has no editingFinished signal, so losing the focus is what ends an edit
    // there.
    if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) {
      const int number = controlOfWidget(text);
      auto& shown = shown_[number];
      const std::string typed = text->toPlainText().toStdString();
      if (number && typed != shown.lastText) {
        shown.lastText = typed;
        queueSet(number, text->property("tolvUse").toString().toStdString(), typed,
                 text->property("tolvPicture").toString().toStdString());
      }
    }
  }
  // The event is just watched here and still reaches the widget.
  return QWidget::eventFilter(watched, event);
}

// Sets one widget from its control. It runs at each refresh, so many properties are compared first
// and set when they differ, which avoids needless repaints and losing the person's place.
void WindowView::update(const Window& window, const Control& c, Shown& shown) {
  QWidget* w = shown.widget.data();
  if (!w) return;
  if (c.kind == ControlKind::Tab) {
    auto* bar = qobject_cast<QTabBar*>(w);
    if (!bar || shown.tabIndex < 0) return;
    bar->setTabText(shown.tabIndex, mnemonicText(c.text));
    bar->setTabVisible(shown.tabIndex, !c.hidden);
    bar->setTabEnabled(shown.tabIndex, c.enabled);
    if (const QString tip = QString::fromStdString(c.tip).replace('|', '\n'); bar->tabToolTip(shown.tabIndex) != tip)
      bar->setTabToolTip(shown.tabIndex, tip);
    // The model counts the selected tab from 1: when `selected` is 2, the tab at index 1 becomes
    // the current one.
    if (const Control* sheet = window.find(c.parent); sheet && sheet->selected - 1 == shown.tabIndex &&
                                                      bar->currentIndex() != shown.tabIndex)
      bar->setCurrentIndex(shown.tabIndex);
    return;
  }
  // commitEdits and eventFilter read these back when they send what was typed.
  w->setProperty("tolvUse", QString::fromStdString(c.use));
  w->setProperty("tolvPicture", QString::fromStdString(c.picture));
  const QRect r = units_.rect(c.x, c.y, c.width, c.height);
  if (c.kind == ControlKind::Sheet) {
    auto* bar = static_cast<QTabBar*>(w);
    // The bar takes no more height than it needs, so the rest of the sheet's place is free for the
    // controls standing on it.
    const int height = std::min(r.height(), bar->sizeHint().height());
    if (w->geometry() != QRect(r.x(), r.y(), r.width(), height)) w->setGeometry(r.x(), r.y(), r.width(), height);
  } else if (w->geometry() != r) {
    w->setGeometry(r);
  }
  const bool visible = window.isVisible(c.number);
  // isVisibleTo tells whether the widget would show once the view does. A view is filled before it
  // is first shown, and isVisible would then be false for every widget.
  if (w->isVisibleTo(this) != visible) w->setVisible(visible);
  const bool enabled = enabledInModel(window, c);
  if (w->isEnabled() != enabled) w->setEnabled(enabled);
  // The model's tip, "|" breaking its lines as in message boxes; an image
  // without one names its file.
  const QString tip =
      QString::fromStdString(c.tip.empty() && c.kind == ControlKind::Image ? c.icon : c.tip).replace('|', '\n');
  if (w->toolTip() != tip) w->setToolTip(tip);

  // Colours and weight: the highlighter paints the focused control this way.
  const char* type = w->metaObject()->className();
  const std::string style = styleSheetOf(c, type, units_);
  // Applying a style sheet makes Qt work out the widget's look again, so it is done when the
  // string has changed.
  if (style != shown.style) {
    shown.style = style;
    w->setStyleSheet(QString::fromStdString(style));
  }
  // The second test lets a bold widget go back to normal once the model's style returns to 0.
  // Weights from 600 up count as bold, so 700 is bold and 400 is not.
  if (c.fontStyle != 0 || w->font().bold()) {
    QFont f = w->font();
    const bool bold = c.fontStyle >= 600;
    if (f.bold() != bold) {
      f.setBold(bold);
      w->setFont(f);
    }
  }

  const std::string contents = window.contents(c.number);
  switch (c.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin: {
      // A text field is shown without the blanks that fill it to its length
      // (they are no part of what the person reads or types after).
      std::string contents = window.contents(c.number);
      while (!contents.empty() && contents.back() == ' ') contents.pop_back();
      // What the person is typing stays until it is taken.
      QString shownNow;
      if (auto* edit = qobject_cast<QLineEdit*>(w)) shownNow = edit->text();
      else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) shownNow = text->toPlainText();
      else if (auto* spin = qobject_cast<QSpinBox*>(w)) shownNow = spin->text();
      // Text the person changed and the model has not taken yet.
      const bool typing = shownNow.toStdString() != shown.lastText;
      // If `lastText` is "Ana" and the field shows "Anab", the person is still typing and the
      // field is left alone. Once the text is queued `lastText` matches the field, so the next
      // refresh shows the model's value, even if the typed one was refused.
      if (!typing && shownNow.toStdString() != contents) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromStdString(contents));
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) text->setPlainText(QString::fromStdString(contents));
        else if (auto* spin = qobject_cast<QSpinBox*>(w)) spin->setValue(QString::fromStdString(contents).trimmed().toInt());
      }
      // Remembers the model's value as the base for noticing the next change; during typing the
      // old base must stay, or the edit would no longer look like one.
      if (!typing) shown.lastText = contents;
      if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setReadOnly(c.readOnly);
        // Without a justification of its own, a field whose picture starts with "n" or "N" is
        // aligned to the right like one that asks for it.
        if (c.justification == Justification::Right || c.justification == Justification::Decimal ||
            (c.justification == Justification::None && !c.picture.empty() && (c.picture[0] == 'n' || c.picture[0] == 'N')))
          edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->setReadOnly(c.readOnly);
      } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setReadOnly(c.readOnly);
      }
      break;
    }
    case ControlKind::Check: {
      auto* check = static_cast<QCheckBox*>(w);
      check->setText(mnemonicText(c.text));
      // Blanks at either end do not count, so a variable holding "S   " matches a ticked value of
      // "S".
      auto trimmed = [](std::string t) {
        while (!t.empty() && t.back() == ' ') t.pop_back();
        while (!t.empty() && t.front() == ' ') t.erase(0, 1);
        return t;
      };
      // Ticked as the model toggles it: the variable holds the ticked value.
      bool ticked = c.selected != 0;
      // The const_cast is there because `variable` is called on a window that can be changed; here
      // its value is just read. A control without a variable falls back to `selected`.
      if (VarRef* v = c.use.empty() ? nullptr : const_cast<Window&>(window).variable(c.use))
        ticked = trimmed(v->toText()) == trimmed(c.value) ||
                 (v->isNumber() && v->toInt() != 0 && trimmed(c.value) == "1");
      if (check->isChecked() != ticked) check->setChecked(ticked);
      break;
    }
    case ControlKind::Radio: {
      auto* radio = static_cast<QRadioButton*>(w);
      radio->setText(mnemonicText(c.text));
      // A radio inside an option that has a variable follows that variable; otherwise it follows
      // its own, if it has one.
      const Control* option = c.parent ? window.find(c.parent) : nullptr;
      std::string value;
      if (option && option->kind == ControlKind::Option && !option->use.empty())
        value = window.contents(option->number);
      else if (!c.use.empty())
        value = contents;
      QString mine = c.value.empty() ? plainText(c.text) : QString::fromStdString(c.value);
      const bool on = QString::fromStdString(value).trimmed() == mine.trimmed();
      if (radio->isChecked() != on) radio->setChecked(on);
      break;
    }
    case ControlKind::Button: {
      auto* button = static_cast<QPushButton*>(w);
      // An empty text is not copied, since it would wipe out the dots that create gave a button
      // without a known icon.
      if (!c.text.empty() && button->text() != mnemonicText(c.text)) button->setText(mnemonicText(c.text));
      button->setDefault(c.defaultButton);
      break;
    }
    case ControlKind::List: {
      auto* list = static_cast<QListWidget*>(w);
      // The rows are rebuilt when they differ from the last ones shown; clearing the list each
      // time would lose the person's scroll position.
      if (shown.rows != c.rows) {
        shown.rows = c.rows;
        list->clear();
        for (const auto& row : c.rows) list->addItem(QString::fromStdString(row));
      }
      // A selection of 0 becomes row -1, which leaves the list without a current row.
      if (list->currentRow() != c.selected - 1) list->setCurrentRow(c.selected - 1);
      break;
    }
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
      auto* combo = static_cast<QComboBox*>(w);
      if (shown.rows != c.rows) {
        shown.rows = c.rows;
        combo->clear();
        for (const auto& row : c.rows) combo->addItem(QString::fromStdString(row));
      }
      int index = c.selected - 1;
      if (!c.use.empty()) {
        // When the variable's text is among the rows, that row wins over the model's selection;
        // otherwise the index stays at `selected` less one.
        const int found = combo->findText(QString::fromStdString(contents).trimmed());
        if (found >= 0) index = found;
      }
      if (combo->currentIndex() != index) combo->setCurrentIndex(index);
      // The text of an editable box is left alone while it has the focus, so that typing is not
      // overwritten.
      if (combo->isEditable() && !combo->hasFocus()) combo->setEditText(QString::fromStdString(contents));
      break;
    }
    case ControlKind::Progress: {
      auto* bar = static_cast<QProgressBar*>(w);
      // QProgressBar ignores values outside its range, so they are brought to the nearest end and
      // the bar still moves.
      const int value = std::clamp(window.progress(c.number), 0, 100);
      if (bar->value() != value) bar->setValue(value);
      break;
    }
    case ControlKind::Prompt: {
      auto* label = static_cast<QLabel*>(w);
      // QLabel reads "&" as a mnemonic mark when it has a buddy and would print it otherwise, so
      // without one the mark is taken out.
      const QString text = label->buddy() ? mnemonicText(c.text) : plainText(c.text);
      if (label->text() != text) label->setText(text);
      break;
    }
    case ControlKind::String:
    case ControlKind::Display: {
      auto* label = static_cast<QLabel*>(w);
      // A display shows its contents exactly as they are, while a string loses its "&" marks.
      const QString text = c.kind == ControlKind::Display ? QString::fromStdString(contents) : plainText(contents);
      if (label->text() != text) label->setText(text);
      if (c.justification == Justification::Right) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      else if (c.justification == Justification::Centre) label->setAlignment(Qt::AlignCenter);
      // A coloured text (the inspector's yellow label) fills its place.
      label->setAutoFillBackground(c.color != kColorNone);
      break;
    }
    case ControlKind::Group:
    case ControlKind::Option: {
      auto* box = static_cast<QGroupBox*>(w);
      if (box->title() != plainText(c.text)) box->setTitle(plainText(c.text));
      break;
    }
    default: break;
  }
}

}  // namespace tolv::gui
