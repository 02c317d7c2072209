// The desktop's dialogs.
#include "stand_in/gui/gui_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>

#ifdef TOLV_HAS_POPPLER
#include <poppler-qt6.h>
#endif

namespace tolv::gui {

// The answer comes from comparing the clicked button's pointer with the buttons in the order they
// were added, not from roles or texts, so two buttons with the same text still give different
// numbers.
int showMessageBox(const MessageBox& box, QWidget* parent) {
  QMessageBox dialog(parent);
  dialog.setObjectName("messageBox");
  dialog.setWindowTitle(QString::fromStdString(box.caption));
  // "|" breaks the line in the system's texts.
  dialog.setText(QString::fromStdString(box.text).replace('|', '\n'));
  // Without this QMessageBox guesses the format, and a text that looks like HTML would be shown as
  // markup.
  dialog.setTextFormat(Qt::PlainText);
  switch (box.icon) {
    case MessageIcon::None: break;
    case MessageIcon::Information: dialog.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: dialog.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: dialog.setIcon(QMessageBox::Question); break;
    case MessageIcon::Stop: dialog.setIcon(QMessageBox::Critical); break;
    // QMessageBox has no tick among its own icons, so the style's apply icon is set as a 32 by 32
    // pixmap.
    case MessageIcon::Tick:
      dialog.setIconPixmap(dialog.style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
      break;
  }
  std::vector<QPushButton*> buttons;
  // An empty list is replaced by a single Ok button, so `buttons` holds at least one entry and the
  // index and `back()` calls below are valid.
  const std::vector<std::string> texts = box.buttons.empty() ? std::vector<std::string>{std::string(kButtonsOk)} : box.buttons;
  for (const std::string& text : texts)
    buttons.push_back(dialog.addButton(QString::fromStdString(text), QMessageBox::ActionRole));
  // The model counts buttons from 1, and a number outside the list falls back to the first. With
  // three buttons, 2 picks index 1, while 0 or 4 picks index 0.
  const int byDefault = box.defaultButton >= 1 && box.defaultButton <= int(buttons.size()) ? box.defaultButton : 1;
  dialog.setDefaultButton(buttons[size_t(byDefault - 1)]);
  // QMessageBox finds no escape button by itself among several buttons of ActionRole, and Escape
  // and the close box would then do nothing.
  dialog.setEscapeButton(buttons.back());
  dialog.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (dialog.clickedButton() == buttons[i]) return int(i) + 1;
  // Reached when the clicked button is none of the list; the answer is then the same as for the
  // escape button.
  return int(buttons.size());
}

// The mask alternates descriptions and patterns, split at "|". "Texto|*.txt;*.log" gives the one
// filter "Texto (*.txt *.log)".
QStringList fileFilters(const std::string& mask) {
  QStringList parts = QString::fromStdString(mask).split('|');
  QStringList filters;
  // Parts are taken in pairs, and a description left without patterns is dropped: "A|*.a|B" has
  // three parts and gives one filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    filters << parts[i].trimmed() + " (" + patterns.trimmed() + ")";
  }
  // A mask without any "|", such as "*.txt", makes no pair and is used as the filter itself. An
  // empty mask gives an empty list, and showFileDialog then leaves the dialog's filters alone.
  if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty() && filters.isEmpty())
    filters << parts.back().trimmed();
  return filters;
}

std::optional<std::string> showFileDialog(const FileDialog& request, QWidget* parent) {
  QFileDialog dialog(parent, QString::fromStdString(request.title));
  dialog.setObjectName("fileDialog");
  // Qt wants this option settled before the dialog's modes, folder and filters are changed, so it
  // comes first.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QString initial = QString::fromStdString(request.initial);
  // Away from Windows Qt takes a backslash as part of a name, so a path such as "datos\a.txt"
  // would not split into folder and file below.
  initial.replace('\\', '/');
  if (request.directory) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!initial.isEmpty()) dialog.setDirectory(initial);
  } else {
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const QStringList filters = fileFilters(request.mask);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!initial.isEmpty()) {
      QFileInfo info(initial);
      if (info.isDir()) {
        dialog.setDirectory(initial);
      } else {
        // For "datos/a.txt" the dialog opens in "datos" with "a.txt" filled in. If that folder
        // does not exist the name is still filled in, but the dialog keeps its default folder.
        if (!info.path().isEmpty() && QDir(info.path()).exists()) dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
      }
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

PickAnswer showPicker(const PickRequest& request, const std::vector<std::string>& rows, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("picker");
  dialog.setWindowTitle(QString::fromStdString(request.title.empty() ? request.picker : request.title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("rows");
  for (const std::string& row : rows) {
    auto* item = new QListWidgetItem(QString::fromStdString(row), list);
    // Rows of a tagging picker get a check box and start unticked; the answer is later read from
    // the check states instead of the current row.
    if (request.tagging) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  }
  // With the first row current, accepting at once in a picker without ticks chooses that row.
  if (!rows.empty()) list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)->setObjectName("accept");
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A double click chooses and closes in one go. A tagging picker leaves this out, since a double
  // click there would end the dialog while the person is still ticking rows.
  if (!request.tagging) QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.resize(420, 360);

  PickAnswer answer;
  if (dialog.exec() != QDialog::Accepted) return answer;
  // The cut is at the first " - ", so "12 - Norte - Sur" gives "12". A row without the separator
  // is its own id, trimmed.
  auto idOf = [](const QString& row) {
    const qsizetype dash = row.indexOf(" - ");
    return (dash < 0 ? row : row.left(dash)).trimmed().toStdString();
  };
  // The ids come out in list order, whatever order the rows were ticked in.
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    const bool taken = request.tagging ? item->checkState() == Qt::Checked : i == list->currentRow();
    if (taken) answer.ids.push_back(idOf(item->text()));
  }
  // Accepting with nothing ticked, or with an empty list, counts as not having chosen.
  answer.chosen = !answer.ids.empty();
  return answer;
}

void showReportPreview(const Report& report, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName("reportPreview");
  dialog.setWindowTitle(QString::fromStdString(report.caption().empty() ? report.name() : report.caption()));
  auto* layout = new QVBoxLayout(&dialog);
  // Stays false when there is no renderer, or when the folder, the PDF, its loading or its page
  // count fails, and the band lines are then shown instead.
  bool rendered = false;
#ifdef TOLV_HAS_POPPLER
  // The folder and the PDF in it are deleted when this object goes out of scope, so it must
  // outlive the loading and rendering of the pages.
  QTemporaryDir folder;
  std::string failure;
  const QString pdf = folder.path() + "/preview.pdf";
  if (folder.isValid() && writeReportPdf(report, pdf.toStdString(), &failure)) {
    if (std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf)) {
      auto* scroll = new QScrollArea(&dialog);
      auto* pages = new QWidget;
      auto* column = new QVBoxLayout(pages);
      for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!page) continue;
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("page%1").arg(i + 1));
        // A PDF point is 1/72 inch, so at 72 dots per inch a page takes one pixel per point.
        label->setPixmap(QPixmap::fromImage(page->renderToImage(72, 72)));
        label->setFrameShape(QFrame::Box);
        column->addWidget(label);
      }
      // The pages go in after the column is filled, since a scroll area wants the widget's layout
      // in place by then; it also takes ownership of `pages`.
      scroll->setWidget(pages);
      layout->addWidget(scroll);
      rendered = document->numPages() > 0;
    }
  }
#endif
  if (!rendered) {
    // Without a renderer the preview lists what each band printed.
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName("bandLines");
    text->setReadOnly(true);
    QString lines;
    // Each line reads "band: text", in the order the report keeps them.
    for (const Report::Line& line : report.lines())
      lines += QString::fromStdString(line.band) + ": " + QString::fromStdString(line.text) + "\n";
    text->setPlainText(lines);
    layout->addWidget(text);
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole)->setObjectName("close");
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 800);
  dialog.exec();
}

}  // namespace tolv::gui
