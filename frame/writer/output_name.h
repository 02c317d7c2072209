// Where an export writes: the resolution of a procedure's default output name
// (".\X.txt" into the "\Norvalis" folder under TEMP, "%VAR%rest" through the
// environment, anything else as written) and the split of a name into drive,
// folder, name and extension for the open-file question.
//
// Names keep the system's Windows spelling (backslashes); the runtime's file
// layer maps them when it touches the disk. Pure apart from reading the
// environment and creating the output folder; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolv {

// The longest resolved name a procedure keeps.
inline constexpr size_t kOutputNameLength = 254;

// The folder under TEMP that receives the exports' default files.
inline constexpr std::string_view kOutputFolder = "\\Norvalis";
// That folder: the value of TEMP without its trailing blanks, followed by
// kOutputFolder (it is not created here).
std::string outputFolder();

// Resolves a default output name:
// - "%VAR%rest": the value of the environment variable VAR, without trailing
//   blanks, followed by rest; without a closing "%" everything after the
//   first character names the variable and nothing follows its value;
// - ".rest": the value of TEMP (without trailing blanks), "\Norvalis" (the
//   folder is created when missing) and rest, so ".\X.txt" becomes
//   TEMP\Norvalis\X.txt;
// - any other name unchanged.
// The result keeps at most kOutputNameLength characters.
std::string ResolveOutputName(std::string_view defaultName);

// A file name in its four parts, as the open-file question shows them:
// "C:\T\Norvalis\X.txt" gives "C:", "\T\Norvalis\", "X" and ".txt". The folder
// keeps its closing separator; either separator (\ or /) ends it.
struct OutputNameParts {
  std::string drive;
  std::string folder;
  std::string name;
  std::string extension;
};
OutputNameParts SplitOutputName(std::string_view fileName);

}  // namespace tolv
