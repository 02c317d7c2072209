// The export-file writer: a table of columns bound to the procedure's
// variables, lines built fixed-width or delimited (with qualifiers and an
// optional header line) and appended to the data library's text file
// ARCHIVOASCII, after deleting an older file of the same name.
//
// One writer per export procedure, used on that procedure's thread only.
// The writer refers to the column variables; they must outlive it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"

namespace tolv {

class ExportFileClass {
 public:
  struct Column {
    VarRef QFIELDP;
    std::string QFIELDNAME;
    uint16_t QFIELDSIZE = 0;
    std::string QFIELDTYPE;           // "N", "T", "D", "H"
    std::string QFIELDJUSTIFICATION;  // "L", "R", "C"
    uint8_t QGROUPFLAG = 0;
    uint8_t QTAG = 1;
    std::string QPICTURE;  // an "N" column's picture; "" : "N-20`4"
  };

  ExportFileClass() = default;
  ~ExportFileClass();
  ExportFileClass(const ExportFileClass&) = delete;
  ExportFileClass& operator=(const ExportFileClass&) = delete;

  // Keeps the separator and the qualifiers without their trailing blanks;
  // with deleteFirst 1 deletes an older file of that name (offering a retry
  // while it cannot be deleted); sets GLO_ARCHIVOASCII to the name and opens
  // ARCHIVOASCII (creating the file). 0 when the text file is open; 5 when
  // it cannot be opened (the lines written afterwards are not stored).
  uint8_t Init(std::string_view fileName, std::string_view separator = "",
               std::string_view qualifierN = "", std::string_view qualifierT = "",
               std::string_view qualifierD = "", uint8_t deleteFirst = 1, uint8_t withHeader = 0);
  // Appends an active column bound to the variable; 0, or the runtime's
  // error code when the table cannot grow. A number column is written with
  // `picture` when one is given (a rate that keeps its 7 decimals), else
  // with "N-20`4".
  uint8_t AddColumn(VarRef variable, std::string_view title, uint16_t width, std::string_view type,
                    std::string_view alignment, uint8_t lineType, std::string_view picture = {});
  // Writes one line of line type `lineType`; 0 when it was written. The two
  // further arguments are passed 0 by every caller (only the line type's
  // columns take part).
  uint8_t WriteRecord(uint8_t lineType, uint8_t secondLineType = 0, int count = 0);
  uint8_t WriteHeader(uint8_t lineType);
  // Writes a line built whole elsewhere (by a record layout) as it stands,
  // without the column table; 0 when it was written.
  uint8_t WriteText(std::string_view line);
  // Lines are buffered on their way to the file, so a full disk may show
  // only when the last of them are written. Flush writes them: 0 when every
  // line written since Init is in the file (also when ARCHIVOASCII is no
  // longer open), otherwise the text file's failure. A caller that tells the
  // user the file is ready calls it first.
  uint8_t Flush();
  // Empties the column table and closes ARCHIVOASCII: 0 when every line
  // written since Init reached the file, otherwise the text file's failure.
  uint8_t Kill();
  // Whether Discard would remove the file: Init created it (no file of that
  // name was there once the older one was deleted), FILENAME still names it
  // and it is an ordinary file. A device written to (/dev/full), or a file
  // the lines were added to, is never the writer's to remove.
  bool Discardable() const;
  // Closes the file as Kill does and removes it when Discardable: a run that
  // stopped leaves nothing that could pass for a complete file. True when
  // the file was removed.
  bool Discard();

  // The line WriteRecord would write for the current values, and the header
  // line WriteHeader would write; exactly as long as built (a fixed-width
  // line keeps its trailing blanks). In a delimited line the separator
  // stands between every two columns, also after an empty first value.
  std::string BuildLine(uint8_t lineType) const;
  std::string BuildHeader(uint8_t lineType) const;

  // How Init deletes an older file: the runtime's removeFile (0 when removed
  // or missing, else the errno). A test may put a failing one in its place.
  int (*removeFileFn)(std::string_view systemName) = &removeFile;

  std::string FILENAME;
  std::string SEP, SEPNUM, SEPTEXT, SEPDATE;
  uint8_t CREATEFILE = 0;
  uint8_t INCHEADER = 0;
  std::vector<Column> columns;

 private:
  void buildLine(uint8_t lineType, std::string& line) const;
  uint8_t append(std::string_view line);

  std::string line_;     // WriteRecord's line, refilled for each record

  std::string created_;  // the name Init found no file under and made one; "": none
};

}  // namespace tolv
