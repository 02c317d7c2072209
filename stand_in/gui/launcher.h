// The launcher of `tolv gui` without a procedure name: the library's
// procedures listed by subsystem; opening one runs it with the desktop user
// while the launcher waits. GUI thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QTreeWidget;

namespace tolv::gui {

class Launcher : public QWidget {
  Q_OBJECT

 public:
  // Each entry is (subsystem, procedure name), in the library's order.
  // `run` runs one procedure and returns when it has ended.
  Launcher(const std::vector<std::pair<std::string, std::string>>& procedures,
           std::function<void(const std::string&)> run, QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  // Runs the procedure chosen in the list, if one is.
  void openSelected();

 protected:
  // The launcher stays while a procedure it opened runs.
  void closeEvent(QCloseEvent* event) override;

 private:
  QTreeWidget* tree_ = nullptr;
  std::function<void(const std::string&)> run_;
  bool running_ = false;
};

}  // namespace tolv::gui
