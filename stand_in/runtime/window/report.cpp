// Reports: a definition's bands and controls; printing a band records the
// texts its controls show at that moment.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/runtime/window.h"
#include "stand_in/runtime/window/thread_state.h"

namespace tolv {

using window_detail::sameName;
using window_detail::upperAscii;

// Refuses a definition that is not marked as a report, then takes the page's starting place, size
// and font from it.
Report::Report(std::string_view definitionName) : definition_(windowDefinition(definitionName)) {
  if (!definition_.report) throw DefinitionError(definition_.name + " is a window, not a report");
  page_.x = definition_.x;
  page_.y = definition_.y;
  page_.width = definition_.width;
  page_.height = definition_.height;
  page_.fontName = definition_.fontName;
  page_.fontSize = definition_.fontSize;
}

Report::~Report() = default;

// Names are stored in upper case, as contents() looks them up. Binding a name again replaces the
// earlier reference.
void Report::bind(std::string_view variable, VarRef ref) { variables_[upperAscii(variable)] = ref; }

// Opening discards the lines of an earlier run. close() keeps them, so they can still be read or
// written out until the next open.
void Report::open() {
  open_ = true;
  lines_.clear();
}

void Report::close() { open_ = false; }

Control* Report::find(int number) {
  for (auto& c : definition_.controls)
    if (c.number == number) return &c;
  return nullptr;
}

std::vector<int> Report::controlNumbers() const {
  std::vector<int> out;
  for (const auto& c : definition_.controls) out.push_back(c.number);
  return out;
}

int Report::lastField() const {
  int last = 0;
  for (const auto& c : definition_.controls) last = std::max(last, c.number);
  return last;
}

Control& Report::control(int number) {
  Control* c = find(number);
  if (!c) throw std::out_of_range("report " + name() + " has no control " + std::to_string(number));
  return *c;
}

void Report::setText(int number, std::string_view text) { control(number).text = std::string(text); }

// A bound variable takes precedence over the control's own text, so setText() shows only on a
// control whose variable is absent or unbound.
std::string Report::contents(const Control& c) const {
  if (!c.use.empty()) {
    auto f = variables_.find(upperAscii(c.use));
    if (f != variables_.end()) return f->second.formatted(c.picture);
  }
  return c.text;
}

// Values are read at the time of the call, so a header or footer fetched when the PDF is written
// shows what its variables hold then. An unknown band gives no cells and leaves *height untouched;
// callers should set it beforehand.
std::vector<ReportCell> Report::bandCells(std::string_view band, int* height) const {
  std::vector<ReportCell> cells;
  int bandNumber = 0;
  for (const auto& [n, number] : definition_.bands)
    if (sameName(n, band)) bandNumber = number;
  if (bandNumber == 0) return cells;
  int left = 0;  // the band's left edge: its controls' places count from it
  for (const auto& c : definition_.controls)
    if (c.number == bandNumber) {
      left = c.x;
      if (height) *height = c.height;
    }
  for (const auto& c : definition_.controls) {
    if (c.parent != bandNumber || c.hidden) continue;
    ReportCell cell;
    cell.control = c.number;
    // Only x is shifted to the band's edge: a control at 5 in a band at 10 lands at 15. y stays
    // relative to the band's top, which is known only at layout.
    cell.x = left + c.x, cell.y = c.y, cell.width = c.width, cell.height = c.height;
    cell.kind = c.kind;
    if (c.kind != ControlKind::Box && c.kind != ControlKind::Line && c.kind != ControlKind::Image)
      cell.text = contents(c);
    // A picture starting with n or N marks a control to be aligned right.
    cell.alignRight = !c.picture.empty() && (c.picture[0] == 'n' || c.picture[0] == 'N');
    cell.fontSize = c.fontSize;
    cell.bold = c.fontStyle >= 700;
    cells.push_back(std::move(cell));
  }
  return cells;
}

void Report::print(std::string_view band) {
  int bandNumber = 0;
  std::string bandName;
  for (const auto& [n, number] : definition_.bands)
    if (sameName(n, band)) bandNumber = number, bandName = n;
  // bandCells() would quietly return nothing for an unknown band, so the name is checked here
  // first.
  if (bandNumber == 0) throw std::out_of_range("report " + name() + " has no band " + std::string(band));
  // This must come before the line is recorded, because open() clears the list. Printing after
  // close() therefore starts a new run.
  if (!open_) open();
  Line line;
  line.band = bandName;
  line.cells = bandCells(bandName, &line.height);
  for (const ReportCell& c : line.cells) {
    if (c.kind == ControlKind::Box || c.kind == ControlKind::Line || c.kind == ControlKind::Image) continue;
    // The line's text joins its cells, as in "Name | 12". Empty cells at the start add no
    // separator, but later ones do.
    if (!line.text.empty()) line.text += " | ";
    line.text += c.text;
  }
  lines_.push_back(std::move(line));
}

}  // namespace tolv
