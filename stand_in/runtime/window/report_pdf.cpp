// The printer: a report's printed bands laid out on A4 pages and written as
// a PDF through cairo. Positions are millimetres; texts are drawn in the
// report's font size with a sans-serif face, cut to their place.
#include <cairo-pdf.h>
#include <cairo.h>

#include <mutex>
#include <string>

#include "platform/runtime/window.h"

namespace tolv {

namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr double kPageWidth = 210, kPageHeight = 297;  // A4, millimetres
constexpr double kTopMargin = 10, kBottomMargin = 10;

std::mutex printMutex;
std::string printPath;  // guarded by printMutex

struct Layout {
  cairo_t* cr;
  int fontSize;
  double left;  // the bands' left edge, in millimetres
};

// A text cut, character by character, until it fits its width.
std::string fitted(cairo_t* cr, std::string text, double width) {
  cairo_text_extents_t e;
  for (;;) {
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.x_advance <= width || text.empty()) return text;
    // Drop the last UTF-8 character.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.erase(end);
  }
}

// Draws a band's cells with its top at `top`; the page-number control shows `page`.
void drawCells(const Layout& l, const std::vector<ReportCell>& cells, double top, int pageControl, int page) {
  cairo_t* cr = l.cr;
  for (const ReportCell& c : cells) {
    const double x = (l.left + c.x) * kPointsPerMillimetre, y = (top + c.y) * kPointsPerMillimetre;
    const double w = c.width * kPointsPerMillimetre, h = c.height * kPointsPerMillimetre;
    if (c.kind == ControlKind::Box) {
      cairo_set_line_width(cr, 0.5);
      cairo_rectangle(cr, x, y, w, h);
      cairo_stroke(cr);
    } else if (c.kind == ControlKind::Line) {
      cairo_set_line_width(cr, 0.5);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + w, y);
      cairo_stroke(cr);
    } else if (c.kind != ControlKind::Image) {
      std::string text = (pageControl != 0 && c.control == pageControl) ? std::to_string(page) : c.text;
      // Pictures pad numbers to their width; the page shows them trimmed.
      size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
      text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
      const double size = c.fontSize > 0 ? c.fontSize : l.fontSize;
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                             c.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, size);
      text = fitted(cr, text, w);
      cairo_text_extents_t e;
      cairo_text_extents(cr, text.c_str(), &e);
      const double tx = c.alignRight ? x + w - e.x_advance : x;
      cairo_move_to(cr, tx, y + size);
      cairo_show_text(cr, text.c_str());
    }
  }
}

}  // namespace

bool writeReportPdf(const Report& report, std::string_view path, std::string* error) {
  cairo_surface_t* surface = cairo_pdf_surface_create(std::string(path).c_str(), kPageWidth * kPointsPerMillimetre,
                                                      kPageHeight * kPointsPerMillimetre);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  Layout layout{cr, report.page().fontSize > 0 ? report.page().fontSize : 8, 0};

  int headerHeight = 0, footerHeight = 0;
  const std::vector<ReportCell> header = report.bandCells("Header", &headerHeight);
  const std::vector<ReportCell> footer = report.bandCells("Footer", &footerHeight);
  const int pageControl = report.pageNumberControl();
  const double bodyEnd = kPageHeight - kBottomMargin - footerHeight;

  int page = 0;
  double y = 0;
  auto newPage = [&] {
    if (page > 0) {
      drawCells(layout, footer, bodyEnd, pageControl, page);
      cairo_show_page(cr);
    }
    ++page;
    drawCells(layout, header, kTopMargin, pageControl, page);
    y = kTopMargin + headerHeight;
  };
  newPage();
  for (const Report::Line& line : report.lines()) {
    if (y + line.height > bodyEnd && y > kTopMargin + headerHeight) newPage();
    drawCells(layout, line.cells, y, pageControl, page);
    y += line.height;
  }
  drawCells(layout, footer, bodyEnd, pageControl, page);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

std::string printerName() { return "PDF"; }

void setPrintFile(std::string_view path) {
  std::lock_guard<std::mutex> lock(printMutex);
  printPath = std::string(path);
}

std::string printFile() {
  std::lock_guard<std::mutex> lock(printMutex);
  return printPath;
}

bool printToFile(const Report& report, std::string* error) {
  const std::string path = printFile();
  if (path.empty()) return true;
  return writeReportPdf(report, path, error);
}

}  // namespace tolv
