// The tokenizer of the library's SQL dialect (SQL Server's): words, [bracketed]
// and "quoted" names, string literals with doubled quotes (N'...' too),
// numbers, operators, parameters, comments and blanks. Every character of the
// text belongs to one token, so a text can be rebuilt from its tokens. Pure
// functions, thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolv::sql {

enum class TokenKind {
  Word,        // identifier or keyword: letters, digits, _, $, #, @@
  Name,        // [bracketed] or "double-quoted" name; text is the name itself
  String,      // 'literal'; text is the value with the doubled quotes undone
  Number,      // 12, 12.5, .5, 1e3
  Operator,    // + - * / % = < > <= >= <> != !< !> || & | ^ ~
  Punct,       // ( ) , ; .
  Parameter,   // ? or @name or :name
  Blank,       // spaces, tabs, line ends
  Comment,     // -- to the end of the line, /* ... */ (nested)
};

struct Token {
  TokenKind kind = TokenKind::Blank;
  std::string text;    // see TokenKind
  size_t offset = 0;   // where the token starts in the text
  bool national = false;  // N'...'

  bool is(TokenKind k, std::string_view t) const;  // kind and text (words without regard to case)
  bool isWord(std::string_view word) const { return is(TokenKind::Word, word); }
  bool significant() const { return kind != TokenKind::Blank && kind != TokenKind::Comment; }
};

struct Tokens {
  std::vector<Token> tokens;
  std::string error;  // not empty: an unterminated string, name or comment
  size_t errorOffset = 0;
};

Tokens tokenize(std::string_view text);

// The statements of a text separated by ";" (outside literals, names and
// comments, and where the engine takes the statement as complete, so never
// inside a trigger's body), each without its ";"; blank statements are left
// out.
std::vector<std::string> splitStatements(std::string_view text);

// An ASCII letter in upper case; any other byte as it is.
inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Case-insensitive comparison of ASCII words.
bool sameWord(std::string_view a, std::string_view b);
std::string upperWord(std::string_view word);

}  // namespace tolv::sql
