// The two halves every server-side import shares once its folder is known:
// the chosen file copied into the folder the database server reads, and the
// database's import statement run with its answer shown. Each tells the user
// what went wrong itself, so the procedure only stops when they say so.
//
// On the calling thread: the copy and the boxes use its window, the
// statement its answer table XRESPUESTA and GLO:QUERY.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime/window.h"

namespace tolv {

// A run's own copy of the chosen file in the server's import folder: the
// file under its own name in a sub-folder that only this run took
// ("Importar\Importacion_3\padron.txt"), so that another user's file of the
// same name, copied while this run waits on a box, is never the one the
// database reads. The copy and its sub-folder are removed when the object
// goes (the database has read the file by then). Move-only.
class ServerImportCopy {
 public:
  ServerImportCopy(std::string runFolder, std::string path);
  ServerImportCopy(ServerImportCopy&& other) noexcept;
  ServerImportCopy& operator=(ServerImportCopy&&) = delete;
  ServerImportCopy(const ServerImportCopy&) = delete;
  ServerImportCopy& operator=(const ServerImportCopy&) = delete;
  ~ServerImportCopy();
  // The copy's path as the server sees it, for the database's import.
  const std::string& path() const { return path_; }

 private:
  std::string runFolder_;
  std::string path_;
};

// Copies `chosenFile` into a sub-folder of `importFolder` (made when
// missing) that this run takes for itself, under the file's own name
// (serverImportPath), and says so in the "Proceso" box with `copiedIcon`.
// nullopt, after a box saying why, when a folder cannot be made, the name
// cannot stand in the folder or the copy fails; otherwise the run's copy.
std::optional<ServerImportCopy> copyForServerImport(std::string_view importFolder, std::string_view chosenFile,
                                                    MessageIcon copiedIcon = MessageIcon::None);

// Which answer column holds the import's message, and the icon of the box
// that tells a finished import.
struct ServerImportAnswer {
  std::string XRESPUESTA_Record::*text = &XRESPUESTA_Record::C2;
  MessageIcon doneIcon = MessageIcon::None;
};

// Runs the import statement (kept in GLO:QUERY) and shows its answer: the
// code in the first column and the message in `answer.text`. Only a numeric
// 0 is success ("Fin de Importación|MESSAGE"); any other code, or none, is
// told as "Fin de Importación|Error CODE|MESSAGE". false, after the "Error"
// box with the database's reason, when the statement got no answer (nothing
// was imported); true when the answer was shown.
bool runServerImport(std::string statement, const ServerImportAnswer& answer);

}  // namespace tolv
