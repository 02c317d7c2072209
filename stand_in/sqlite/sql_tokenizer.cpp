// The SQL tokenizer (see sql_tokenizer.h).
#include "stand_in/sqlite/sql_tokenizer.h"

#include <sqlite3.h>

#include <cctype>

namespace tolv::sql {

// SQL words are ASCII: the "C" locale's toupper, without the call per byte
// (the table managers look their column names up with it at every row).
bool sameWord(std::string_view a, std::string_view b) {
  // Folding ASCII letters never changes a length, so words of different length differ without a
  // look at their bytes.
  if (a.size() != b.size()) return false;
  const auto up = upperAscii;
  for (size_t i = 0; i < a.size(); ++i) {
    // Equal bytes skip the folding. Bytes outside a-z fold to themselves, so a non-ASCII letter
    // matches only the same bytes.
    if (a[i] != b[i] && up(a[i]) != up(b[i])) return false;
  }
  return true;
}

std::string upperWord(std::string_view word) {
  std::string result(word);
  // The cast to unsigned char is needed: std::toupper is undefined for a negative char, which a
  // byte from 0x80 up may be.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

bool Token::is(TokenKind k, std::string_view t) const {
  if (kind != k) return false;
  // Only a Word ignores case. A quoted name has kind Name, so [select] never passes for the
  // keyword SELECT.
  return k == TokenKind::Word ? sameWord(text, t) : text == t;
}

namespace {

// Bytes from 0x80 up count as letters, which keeps a multi-byte UTF-8 character whole inside one
// word.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == '@' || c >= 0x80; }

}  // namespace

Tokens tokenize(std::string_view text) {
  Tokens out;
  size_t i = 0;
  const size_t n = text.size();
  // Reads as 0 past the end. The lookaheads need no bounds check of their own, and the digit and
  // word loops stop there because 0 is neither.
  auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(text[k]) : 0; };
  auto push = [&](TokenKind kind, size_t start, std::string value) {
    Token token;
    token.kind = kind;
    token.text = std::move(value);
    token.offset = start;
    out.tokens.push_back(std::move(token));
  };
  // The rest of a literal or name up to `close` (doubled, it stands for
  // itself); false when the text ends first.
  auto quoted = [&](char close, std::string& value) {
    // Expects i just after the opening quote and leaves it just after the closing one. 'it''s'
    // gives it's: the first inner quote has a twin and adds one quote, the last has none and ends
    // the literal.
    while (i < n) {
      if (text[i] == close) {
        if (at(i + 1) == static_cast<unsigned char>(close)) {
          value += close;
          i += 2;
          continue;
        }
        ++i;
        return true;
      }
      value += text[i++];
    }
    return false;
  };
  auto fail = [&](size_t start, const char* what) {
    out.error = what;
    out.errorOffset = start;
  };
  // Each branch moves i forward by at least one byte, so the loop ends. Comments are tested before
  // operators, or "--" would come out as two minus signs.
  while (i < n) {
    const size_t start = i;
    const unsigned char c = at(i);
    if (std::isspace(c)) {
      while (i < n && std::isspace(at(i))) ++i;
      push(TokenKind::Blank, start, std::string(text.substr(start, i - start)));
    } else if (c == '-' && at(i + 1) == '-') {
      while (i < n && at(i) != '\n') ++i;
      push(TokenKind::Comment, start, std::string(text.substr(start, i - start)));
    } else if (c == '/' && at(i + 1) == '*') {
      int depth = 0;
      while (i < n) {
        if (at(i) == '/' && at(i + 1) == '*') {
          ++depth;
          i += 2;
        } else if (at(i) == '*' && at(i + 1) == '/') {
          --depth;
          i += 2;
          if (depth == 0) break;
        } else {
          ++i;
        }
      }
      if (depth != 0) {
        // The error points at the opening mark; the tokens found before it are still returned.
        fail(start, "unterminated comment");
        return out;
      }
      push(TokenKind::Comment, start, std::string(text.substr(start, i - start)));
    } else if (c == '\'' || ((c == 'N' || c == 'n') && at(i + 1) == '\'')) {
      // Tested before the word branch, which would otherwise take the N as a word of its own.
      const bool national = c != '\'';
      i += national ? 2 : 1;
      std::string value;
      if (!quoted('\'', value)) {
        fail(start, "unterminated string literal");
        return out;
      }
      push(TokenKind::String, start, std::move(value));
      out.tokens.back().national = national;
    } else if (c == '[' || c == '"') {
      ++i;
      std::string value;
      // Only the closing character is doubled inside a name: [a]]b] is a]b, while a "[" inside
      // stands for itself.
      if (!quoted(c == '[' ? ']' : '"', value)) {
        fail(start, "unterminated quoted name");
        return out;
      }
      push(TokenKind::Name, start, std::move(value));
    } else if (std::isdigit(c) || (c == '.' && std::isdigit(at(i + 1)))) {
      while (std::isdigit(at(i))) ++i;
      if (at(i) == '.') {
        ++i;
        while (std::isdigit(at(i))) ++i;
      }
      // The "e" belongs to the number only when digits follow, with or without a sign. 1e-3 is one
      // token, but 1ex is the number 1 and the word ex.
      if ((at(i) == 'e' || at(i) == 'E') &&
          (std::isdigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && std::isdigit(at(i + 2))))) {
        // Skips the "e" and the sign or first digit; the loop takes the remaining digits.
        i += 2;
        while (std::isdigit(at(i))) ++i;
      }
      push(TokenKind::Number, start, std::string(text.substr(start, i - start)));
    } else if (c == '@' && at(i + 1) == '@') {
      // A name with @@ becomes a Word with both signs kept in its text, not a Parameter.
      i += 2;
      while (isWordChar(at(i))) ++i;
      push(TokenKind::Word, start, std::string(text.substr(start, i - start)));
    } else if (c == '?' || ((c == '@' || c == ':') && isWordStart(at(i + 1)))) {
      ++i;
      if (c != '?') {
        while (isWordChar(at(i))) ++i;
      }
      // The text keeps its leading "@" or ":".
      push(TokenKind::Parameter, start, std::string(text.substr(start, i - start)));
    } else if (isWordStart(c)) {
      while (isWordChar(at(i))) ++i;
      push(TokenKind::Word, start, std::string(text.substr(start, i - start)));
    } else if (c == '(' || c == ')' || c == ',' || c == ';' || c == '.') {
      ++i;
      push(TokenKind::Punct, start, std::string(1, static_cast<char>(c)));
    } else {
      // Pairs are tried before single characters, so "<=" does not split into "<" and "=". On the
      // last byte the view holds one character and matches none.
      static constexpr std::string_view kTwo[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "=="};
      std::string_view two = text.substr(i, 2);
      bool matched = false;
      for (std::string_view op : kTwo) {
        if (two == op) {
          i += 2;
          push(TokenKind::Operator, start, std::string(op));
          matched = true;
          break;
        }
      }
      if (!matched) {
        ++i;
        // Any byte no other branch took ends up here, so an unknown character gives a token and
        // not an error.
        push(TokenKind::Operator, start, std::string(1, static_cast<char>(c)));
      }
    }
  }
  return out;
}

std::vector<std::string> splitStatements(std::string_view text) {
  std::vector<std::string> statements;
  Tokens tokens = tokenize(text);
  size_t start = 0;
  auto take = [&](size_t end) {
    // The piece keeps its own blanks and comments; it is tokenized again only to see whether it
    // holds anything else.
    std::string_view piece = text.substr(start, end - start);
    bool blank = true;
    for (const Token& token : tokenize(piece).tokens) {
      if (token.significant()) {
        blank = false;
        break;
      }
    }
    if (!blank) statements.emplace_back(piece);
  };
  for (const Token& token : tokens.tokens) {
    if (token.is(TokenKind::Punct, ";")) {
      // A ";" ends a statement only where the engine's own test says the
      // statement is complete: never inside a trigger's BEGIN ... END.
      const std::string candidate(text.substr(start, token.offset + 1 - start));
      // When the engine says no, start stays put and the next candidate grows to the following
      // ";". In a trigger, the ";" after an inner UPDATE is passed over and the one after END
      // splits.
      if (sqlite3_complete(candidate.c_str()) == 0) continue;
      take(token.offset);
      // In "SELECT 1; SELECT 2" the ";" is at offset 8: the first piece is bytes 0 to 7, and the
      // next starts at 9, with its leading blank.
      start = token.offset + 1;
    }
  }
  // An unterminated literal keeps the rest of the text as one statement, so
  // its translation reports the error.
  take(text.size());
  return statements;
}

}  // namespace tolv::sql
