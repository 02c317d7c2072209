// The launcher window.
#include "stand_in/gui/launcher.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

namespace tolv::gui {

// Groups appear in the order their subsystem is first met, not in the map's sorted order. (A, x),
// (B, y), (A, z) gives A with x and z, then B with y.
Launcher::Launcher(const std::vector<std::pair<std::string, std::string>>& procedures,
                   std::function<void(const std::string&)> run, QWidget* parent)
    : QWidget(parent), run_(std::move(run)) {
  setObjectName("launcher");
  setWindowTitle(QStringLiteral("TOLV"));
  auto* layout = new QVBoxLayout(this);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("procedures");
  tree_->setHeaderHidden(true);
  std::map<std::string, QTreeWidgetItem*> groups;
  for (const auto& [subsystem, name] : procedures) {
    // The reference is to the map's own slot, null the first time, so filling it in makes later
    // entries find the group.
    QTreeWidgetItem*& group = groups[subsystem];
    if (!group) {
      group = new QTreeWidgetItem(tree_, QStringList(QString::fromStdString(subsystem)));
      group->setFlags(Qt::ItemIsEnabled);
    }
    auto* item = new QTreeWidgetItem(group, QStringList(QString::fromStdString(name)));
    // Subsystem rows carry no such data, which is how openSelected tells them from procedures.
    item->setData(0, Qt::UserRole, QString::fromStdString(name));
  }
  tree_->expandAll();
  layout->addWidget(tree_);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* open = new QPushButton(QStringLiteral("&Abrir"), this);
  open->setObjectName("open");
  auto* quit = new QPushButton(QStringLiteral("&Salir"), this);
  quit->setObjectName("quit");
  row->addWidget(open);
  row->addWidget(quit);
  layout->addLayout(row);
  connect(open, &QPushButton::clicked, this, &Launcher::openSelected);
  connect(quit, &QPushButton::clicked, this, &QWidget::close);
  connect(tree_, &QTreeWidget::itemActivated, this, [this] { openSelected(); });
  resize(420, 560);
}

// A running procedure is called from openSelected, which still uses this object afterwards, so the
// window refuses to close until it returns.
void Launcher::closeEvent(QCloseEvent* event) {
  if (running_)
    event->ignore();
  else
    QWidget::closeEvent(event);
}

void Launcher::openSelected() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (running_ || !item || item->data(0, Qt::UserRole).toString().isEmpty()) return;
  // One procedure at a time: the launcher waits while it runs.
  running_ = true;
  setEnabled(false);
  // Blocks until the procedure ends, yet its waits run Qt's event loop, so events can still arrive
  // here; `running_` guards against opening a second procedure meanwhile.
  run_(item->data(0, Qt::UserRole).toString().toStdString());
  setEnabled(true);
  running_ = false;
}

}  // namespace tolv::gui
