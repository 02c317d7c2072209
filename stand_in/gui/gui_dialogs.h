// The desktop's dialogs for what the model shows outside its windows: the
// message box, the file dialog, the sibling libraries' pickers and the
// report preview. Each is modal to `parent` (null: to the application) and
// returns what the person chose. GUI thread only.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/window.h"

namespace tolv::gui {

// The button chosen, 1-based; a box closed without a button gives its
// escape button (the last one of several, the only one of one).
int showMessageBox(const MessageBox& box, QWidget* parent);
// The path chosen, or nothing when cancelled. The mask is the runtime's
// ("Archivos de Texto|*.txt|Todos|*.*").
std::optional<std::string> showFileDialog(const FileDialog& dialog, QWidget* parent);
// Qt's filter list for a runtime mask: "Archivos de Texto (*.txt);;Todos (*.*)".
QStringList fileFilters(const std::string& mask);
// The rows are the picker list's ("ID - TEXT"); the ids chosen are the
// texts before " - ". A tagging picker ticks any number of rows.
PickAnswer showPicker(const PickRequest& request, const std::vector<std::string>& rows, QWidget* parent);
// The report's pages as the printer lays them out (rendered from its PDF
// where the build has a PDF renderer, else its band lines).
void showReportPreview(const Report& report, QWidget* parent);

}  // namespace tolv::gui
