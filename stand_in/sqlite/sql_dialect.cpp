// The translation of SQL Server texts for an engine target (see sql_dialect.h).
#include "stand_in/sqlite/sql_dialect.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <map>
#include <set>

namespace tolv::sql {

namespace {

// A token, or a parenthesised group of nodes.
struct Node {
  // Points into the token vector the tree was built from, which must stay alive and unchanged as
  // long as the tree is used.
  const Token* token = nullptr;  // null for a group
  std::vector<Node> children;
  bool isGroup() const { return token == nullptr; }
};

using Nodes = std::vector<Node>;

// The levels share one position i: a nested call reads up to and including its ")" and the outer
// level goes on behind it. The parentheses themselves get no leaf; the group stands for them and
// emitNode writes them again. Blanks and comments stay in the tree as leaves.
bool buildTree(const std::vector<Token>& tokens, size_t& i, Nodes& out, bool inGroup, std::string& error) {
  while (i < tokens.size()) {
    const Token& token = tokens[i];
    if (token.is(TokenKind::Punct, "(")) {
      ++i;
      Node group;
      if (!buildTree(tokens, i, group.children, true, error)) return false;
      out.push_back(std::move(group));
      continue;
    }
    if (token.is(TokenKind::Punct, ")")) {
      if (!inGroup) {
        error = "unbalanced parenthesis at offset " + std::to_string(token.offset);
        return false;
      }
      ++i;
      return true;
    }
    Node leaf;
    leaf.token = &token;
    out.push_back(std::move(leaf));
    ++i;
  }
  // The tokens ran out inside a group. The top level is called with inGroup false and ends
  // normally here.
  if (inGroup) {
    error = "unbalanced parenthesis: a \"(\" is not closed";
    return false;
  }
  return true;
}

// These words end an expression in the analysis and cannot be an alias or a column. A word that is
// not listed is taken for a name, so a keyword added to the accepted SQL may have to be added
// here.
const std::set<std::string>& reservedWords() {
  static const std::set<std::string> words = {
      "SELECT", "FROM",  "WHERE",  "AND",    "OR",     "NOT",    "ON",        "JOIN",   "INNER",
      "LEFT",   "RIGHT", "FULL",   "OUTER",  "CROSS",  "GROUP",  "ORDER",     "BY",     "HAVING",
      "UNION",  "ALL",   "DISTINCT", "TOP",  "AS",     "IN",     "IS",        "NULL",   "LIKE",
      "BETWEEN", "EXISTS", "CASE", "WHEN",   "THEN",   "ELSE",   "END",       "SET",    "VALUES",
      "INTO",   "UPDATE", "DELETE", "INSERT", "ASC",   "DESC",   "ESCAPE",    "WITH",   "LIMIT",
      "OFFSET", "EXCEPT", "INTERSECT", "ANY", "SOME"};
  return words;
}

// Only bare words can be reserved; a quoted or bracketed name such as [Order] is a Name token and
// stays a name.
bool isReserved(const Token& token) {
  return token.kind == TokenKind::Word && reservedWords().count(upperWord(token.text)) > 0;
}

// These operators split an expression into parts whose type is judged separately. In A = B + 'x'
// the "+" is decided by B and 'x' alone.
bool isComparison(const Token& token) {
  static const std::set<std::string> ops = {"=", "<", ">", "<=", ">=", "<>", "!=", "!<", "!>", "==", "||"};
  return token.kind == TokenKind::Operator && ops.count(token.text) > 0;
}

// Functions that give a text whatever their arguments are. callIsText looks names up in capitals,
// so entries must be in capitals too.
const std::set<std::string>& textFunctions() {
  static const std::set<std::string> names = {"LTRIM",  "RTRIM", "TRIM",   "UPPER",   "LOWER",  "LEFT",
                                              "RIGHT",  "SUBSTRING", "SUBSTR", "REPLACE", "REPLICATE",
                                              "SPACE",  "STR",   "CHAR",   "NCHAR",   "CONCAT", "STUFF",
                                              "REVERSE", "QUOTENAME"};
  return names;
}

// Used twice: to tell whether a conversion gives a text, and by SqliteTarget::convert to choose
// the text conversion. A type added here affects both.
const std::set<std::string>& characterTypes() {
  static const std::set<std::string> names = {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "TEXT", "NTEXT", "SYSNAME"};
  return names;
}

std::string trimmed(std::string text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Doubles each quote inside the value: O'Neil becomes 'O''Neil'.
std::string quoteLiteral(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

// Works on one statement in three steps that must run in this order on the same tree:
// collectTables, analyze, emit. The analysis stores its findings under the addresses of the nodes,
// so the tree must not be copied or changed before emit.
class Translator {
 public:
  Translator(const SchemaInfo& schema, const Target& target) : schema_(schema), target_(target) {}

  std::string error;

  void collectTables(const std::vector<Token>& tokens) {
    std::vector<const Token*> significant;
    for (const Token& token : tokens) {
      if (token.significant()) significant.push_back(&token);
    }
    for (size_t i = 0; i < significant.size(); ++i) {
      const Token& token = *significant[i];
      if (token.kind != TokenKind::Word && token.kind != TokenKind::Name) continue;
      if (token.kind == TokenKind::Word && isReserved(token)) continue;
      // A qualified name (C.Fecha) is a column, not a table.
      if (i > 0 && significant[i - 1]->is(TokenKind::Punct, ".") &&
          !(i > 1 && sameWord(significant[i - 2]->text, "dbo")))
        continue;
      // A word before a dot is a qualifier. In dbo.Items this skips dbo, while Items passes the
      // test above because its prefix is dbo.
      if (i + 1 < significant.size() && significant[i + 1]->is(TokenKind::Punct, ".")) continue;
      if (!schema_.isTable(token.text)) continue;
      tables_.push_back(token.text);
      aliases_[upperWord(token.text)] = token.text;
      // AS is optional before an alias. A reserved word such as WHERE or ON in this place means
      // that the table has none.
      size_t next = i + 1;
      if (next < significant.size() && significant[next]->isWord("AS")) ++next;
      if (next < significant.size()) {
        const Token& alias = *significant[next];
        if ((alias.kind == TokenKind::Word && !isReserved(alias)) || alias.kind == TokenKind::Name)
          aliases_[upperWord(alias.text)] = token.text;
      }
    }
  }

  // Finds the "+" that join texts, everywhere in the tree.
  void analyze(const Nodes& nodes) { analyzeRange(nodes, 0, nodes.size()); }

  std::string emit(const Nodes& nodes) {
    std::string limit;
    std::string text = emitRange(nodes, 0, nodes.size(), limit);
    // The count of a TOP at the outermost level is written behind the whole statement, after its
    // ORDER BY: SELECT TOP 5 A FROM T ORDER BY A ends in LIMIT 5.
    if (!limit.empty()) text += target_.limitSuffix(limit);
    return text;
  }

 private:
  // What analyzeRange found out about a range. For the arguments 'a', 1 single is false, firstText
  // is true and text is false, because text describes the last expression; it is therefore read
  // only together with single.
  struct Summary {
    bool single = true;      // one expression, no boundary
    bool text = false;       // that expression is a text
    bool firstText = false;  // the first expression (before a comma) is a text
    bool resultText = false; // an expression after THEN or ELSE is a text (CASE)
  };

  static bool isPlusMinus(const Node& node) {
    return !node.isGroup() && node.token->kind == TokenKind::Operator &&
           (node.token->text == "+" || node.token->text == "-");
  }
  static bool significant(const Node& node) { return node.isGroup() || node.token->significant(); }
  static bool isWordNode(const Node& node, std::string_view word) {
    return !node.isGroup() && node.token->isWord(word);
  }

  // Gives end when nothing significant is left, so callers compare with end before they use the
  // index.
  size_t nextSignificant(const Nodes& nodes, size_t i, size_t end) const {
    while (i < end && !significant(nodes[i])) ++i;
    return i;
  }

  // Whether the word at `i` is a function call (followed by a group).
  bool isCall(const Nodes& nodes, size_t i, size_t end) const {
    if (nodes[i].isGroup()) return false;
    if (nodes[i].token->kind != TokenKind::Word && nodes[i].token->kind != TokenKind::Name) return false;
    // Blanks may stand between the name and its parenthesis.
    size_t next = nextSignificant(nodes, i + 1, end);
    return next < end && nodes[next].isGroup();
  }

  bool isBoundary(const Nodes& nodes, size_t i, size_t end) const {
    const Node& node = nodes[i];
    if (node.isGroup()) return false;
    const Token& token = *node.token;
    if (token.is(TokenKind::Punct, ",") || token.is(TokenKind::Punct, ";")) return true;
    if (isComparison(token)) return true;
    if (token.kind == TokenKind::Word && isReserved(token)) {
      // NULL is reserved but is a value, so it stays inside its expression.
      if (token.isWord("NULL")) return false;
      // LEFT and RIGHT are join words unless a parenthesis follows; then they are functions and
      // belong to the expression.
      if ((token.isWord("LEFT") || token.isWord("RIGHT")) && isCall(nodes, i, end)) return false;
      return true;
    }
    return false;
  }

  // The end (index of END) of the CASE at `i`.
  size_t matchingEnd(const Nodes& nodes, size_t i, size_t end) const {
    // Counts nested CASE words, so the END of an inner CASE does not close the outer one. Without
    // a matching END the result is end, which analyzeRange handles.
    int depth = 0;
    for (size_t k = i; k < end; ++k) {
      if (isWordNode(nodes[k], "CASE")) ++depth;
      if (isWordNode(nodes[k], "END") && --depth == 0) return k;
    }
    return end;
  }

  std::optional<SchemaInfo::Column> columnOf(std::string_view qualifier, std::string_view name) const {
    // A qualifier is tried as an alias first, then as a table name. An unknown one gives nothing
    // rather than a guess from the other tables.
    if (!qualifier.empty()) {
      auto found = aliases_.find(upperWord(qualifier));
      if (found != aliases_.end()) return schema_.column(found->second, name);
      if (schema_.isTable(qualifier)) return schema_.column(qualifier, name);
      return std::nullopt;
    }
    // Without a qualifier the first table in the order of the text that has the column decides.
    // The schema is asked without a table only when the statement names none it knows.
    for (const std::string& table : tables_) {
      if (auto column = schema_.column(table, name)) return column;
    }
    if (tables_.empty()) return schema_.column("", name);
    return std::nullopt;
  }

  static bool isTextType(db::ColumnType type) {
    return type == db::ColumnType::String || type == db::ColumnType::Memo;
  }

  // The significant node indexes of a range.
  std::vector<size_t> significantIn(const Nodes& nodes, size_t first, size_t last) const {
    // Here last is included, unlike the end used by the other methods.
    std::vector<size_t> out;
    for (size_t k = first; k <= last && k < nodes.size(); ++k) {
      if (significant(nodes[k])) out.push_back(k);
    }
    return out;
  }

  // A bare column reference (Col, T.Col, dbo.T.Col) in the range.
  std::optional<SchemaInfo::Column> bareColumn(const Nodes& nodes, const std::vector<size_t>& sig) const {
    auto nameLike = [&](size_t k) {
      const Node& node = nodes[k];
      return !node.isGroup() &&
             ((node.token->kind == TokenKind::Word && !isReserved(*node.token)) ||
              node.token->kind == TokenKind::Name);
    };
    auto dot = [&](size_t k) { return !nodes[k].isGroup() && nodes[k].token->is(TokenKind::Punct, "."); };
    // One node is Col, three are T.Col. Other lengths are no bare column; operandIsText cuts a dbo
    // prefix off before it asks.
    if (sig.size() == 1 && nameLike(sig[0])) return columnOf("", nodes[sig[0]].token->text);
    if (sig.size() == 3 && nameLike(sig[0]) && dot(sig[1]) && nameLike(sig[2]))
      return columnOf(nodes[sig[0]].token->text, nodes[sig[2]].token->text);
    return std::nullopt;
  }

  // Only the first word is taken: VARCHAR(20) gives VARCHAR. The empty result for a missing type
  // is in none of the type sets, so it counts as no text.
  std::string conversionType(const Nodes& nodes, size_t begin, size_t end) const {
    size_t k = nextSignificant(nodes, begin, end);
    if (k >= end || nodes[k].isGroup()) return "";
    return upperWord(nodes[k].token->text);
  }

  // The first top-level comma and the last top-level AS of a group.
  static size_t findComma(const Nodes& nodes, size_t begin, size_t end) {
    // Commas inside parentheses lie in child groups, so the one in DECIMAL(10, 2) is not found
    // here.
    for (size_t k = begin; k < end; ++k) {
      if (!nodes[k].isGroup() && nodes[k].token->is(TokenKind::Punct, ",")) return k;
    }
    return end;
  }
  static size_t findLastAs(const Nodes& nodes) {
    size_t found = nodes.size();
    for (size_t k = 0; k < nodes.size(); ++k) {
      if (isWordNode(nodes[k], "AS")) found = k;
    }
    return found;
  }

  bool callIsText(const Nodes& nodes, size_t word, size_t group) {
    std::string name = upperWord(nodes[word].token->text);
    const Node& args = nodes[group];
    if (textFunctions().count(name)) return true;
    // These functions return one of their arguments, so the first one decides: ISNULL(Name, '') is
    // a text when Name is. The summary of the argument group exists by now, because analyzeRange
    // handles groups before chains.
    if (name == "ISNULL" || name == "COALESCE" || name == "IFNULL" || name == "NULLIF" || name == "MAX" ||
        name == "MIN")
      return summaries_[&args].firstText;
    if (name == "CONVERT") {
      size_t comma = findComma(args.children, 0, args.children.size());
      return characterTypes().count(conversionType(args.children, 0, comma)) > 0;
    }
    if (name == "CAST") {
      // CAST names its type behind AS, where CONVERT has it before the first comma.
      size_t as = findLastAs(args.children);
      if (as >= args.children.size()) return false;
      return characterTypes().count(conversionType(args.children, as + 1, args.children.size())) > 0;
    }
    return false;
  }

  bool operandIsText(const Nodes& nodes, size_t first, size_t last) {
    std::vector<size_t> sig = significantIn(nodes, first, last);
    if (sig.empty()) return false;
    // A leading "dbo ." belongs to the function's name.
    if (sig.size() >= 3 && isWordNode(nodes[sig[0]], "dbo") && !nodes[sig[1]].isGroup() &&
        nodes[sig[1]].token->is(TokenKind::Punct, "."))
      sig.erase(sig.begin(), sig.begin() + 2);
    if (sig.size() == 1) {
      const Node& node = nodes[sig[0]];
      // A group is a text only as one single expression. A subquery contains SELECT and FROM,
      // which are boundaries, so it does not count.
      if (node.isGroup()) return summaries_[&node].single && summaries_[&node].text;
      if (node.token->kind == TokenKind::String) return true;
    }
    if (sig.size() == 2 && !nodes[sig[0]].isGroup() && nodes[sig[1]].isGroup())
      return callIsText(nodes, sig[0], sig[1]);
    // An operand that starts with CASE runs to its END; analyzeRange stored the verdict when it
    // met the CASE.
    if (isWordNode(nodes[sig[0]], "CASE")) return caseText_[&nodes[sig[0]]];
    if (auto column = bareColumn(nodes, sig)) return isTextType(column->type);
    return false;
  }

  // Splits the range into chains of operands joined by "+" or "-", and decides for each chain
  // whether it handles texts. The results are the marks for emit (concat_, wrapOpen_, wrapClose_)
  // and a summary for the level above.
  Summary analyzeRange(const Nodes& nodes, size_t begin, size_t end) {
    // Inner groups go first, because operandIsText needs their summaries. The test for a known
    // summary is more than a saving: a CASE has its own range analysed separately, and a second
    // pass over the same groups would count their added parentheses twice.
    for (size_t k = begin; k < end; ++k) {
      if (nodes[k].isGroup() && !summaries_.count(&nodes[k]))
        summaries_[&nodes[k]] = analyzeRange(nodes[k].children, 0, nodes[k].children.size());
    }
    Summary summary;
    bool firstDone = false;
    std::string before;  // the boundary word before the current chain
    struct Operand {
      size_t first = 0, last = 0;
      int count = 0;
    };
    std::vector<Operand> operands;
    std::vector<size_t> operators;
    bool expectOperand = true;
    // Judges the chain read so far and starts a new one. SQL Server's "+" both adds and joins, so
    // one text operand makes every "+" of the chain a join: in Name + ' ' + Code both are marked,
    // in 1 + 2 neither.
    auto closeChain = [&]() {
      // Boundaries can follow each other directly, as in IS NOT. The empty chain between them must
      // not set firstText, so in MAX(DISTINCT Name) Name is still the first expression.
      if (operands.empty()) return;
      std::vector<bool> text(operands.size());
      bool anyText = false;
      for (size_t o = 0; o < operands.size(); ++o) {
        text[o] = operandIsText(nodes, operands[o].first, operands[o].last);
        anyText = anyText || text[o];
      }
      if (anyText && !operators.empty()) {
        for (size_t op : operators) {
          if (nodes[op].token->text == "+") concat_.insert(&nodes[op]);
        }
        // SQLite's || binds tighter than arithmetic. 'x' + A * B must become 'x' || (A * B), or it
        // would be read as ('x' || A) * B. A single token, a column or a call needs no
        // parentheses.
        for (const Operand& operand : operands) {
          std::vector<size_t> sig = significantIn(nodes, operand.first, operand.last);
          bool simple = sig.size() == 1 || bareColumn(nodes, sig).has_value() ||
                        (sig.size() == 2 && !nodes[sig[0]].isGroup() && nodes[sig[1]].isGroup());
          if (!simple) {
            // Counters, since one node can begin or end more than one wrapped operand.
            ++wrapOpen_[&nodes[operand.first]];
            ++wrapClose_[&nodes[operand.last]];
          }
        }
      }
      bool chainText = operators.empty() ? text[0] : anyText;
      if (!firstDone) {
        summary.firstText = chainText;
        firstDone = true;
      }
      summary.text = chainText;
      // For a CASE only the values behind THEN and ELSE matter; a text compared in WHEN does not
      // make its result one.
      if (sameWord(before, "THEN") || sameWord(before, "ELSE")) summary.resultText = summary.resultText || chainText;
      operands.clear();
      operators.clear();
    };
    // A new operand begins only when each operand so far has its operator. In -5 the sign opens
    // one; at 5 there is one operand and no operator, so 5 joins it. In A + B * C the chain ends
    // with two operands, A and B * C.
    auto extend = [&](size_t k) {
      if (expectOperand && (operands.empty() || operands.size() == operators.size())) {
        operands.push_back({k, k, 0});
      }
      operands.back().last = k;
      ++operands.back().count;
    };
    for (size_t k = begin; k < end; ++k) {
      const Node& node = nodes[k];
      if (!significant(node)) continue;
      if (isWordNode(node, "CASE")) {
        size_t stop = matchingEnd(nodes, k, end);
        // Starts behind the CASE word, since starting at it would find the same CASE again without
        // end.
        Summary inner = analyzeRange(nodes, k + 1, stop);
        caseText_[&node] = inner.resultText;
        if (!expectOperand) {
          closeChain();
          summary.single = false;
          expectOperand = true;
        }
        extend(k);
        operands.back().last = stop < end ? stop : end - 1;
        // Moves to END, so the whole CASE is one operand and the loop goes on behind it. When END
        // is missing the CASE takes the rest of the range.
        k = stop < end ? stop : end;
        expectOperand = false;
        continue;
      }
      if (isBoundary(nodes, k, end)) {
        closeChain();
        summary.single = false;
        // Kept for the next chain, which closeChain may find to be the value of a THEN or ELSE.
        // Punctuation and comparisons clear it.
        before = node.token->kind == TokenKind::Word ? upperWord(node.token->text) : "";
        expectOperand = true;
        continue;
      }
      if (isPlusMinus(node)) {
        // Where a value is still expected, "+" or "-" is a sign and part of the operand; behind a
        // value it separates two operands.
        if (expectOperand) {
          extend(k);  // a sign
        } else {
          operators.push_back(k);
          expectOperand = true;
        }
        continue;
      }
      const bool isOperator = !node.isGroup() && node.token->kind == TokenKind::Operator;
      const bool isDot = !node.isGroup() && node.token->is(TokenKind::Punct, ".");
      if (!expectOperand && !isOperator && !isDot && !node.isGroup()) {
        // Two values side by side: an alias follows an expression.
        closeChain();
        summary.single = false;
        before.clear();
        expectOperand = true;
      }
      // An operator such as "*", a dot, or the arguments of a call continue the current operand.
      if (!expectOperand && (isOperator || isDot || node.isGroup())) {
        operands.back().last = k;
        ++operands.back().count;
      } else {
        extend(k);
      }
      // After an operator or a dot the next value belongs to the same operand; after other nodes
      // the operand could be complete.
      expectOperand = isOperator || isDot;
    }
    // The last chain has no boundary behind it to close it.
    closeChain();
    return summary;
  }

  // Strings and names are held without their quotes and are quoted anew for the target. A comment
  // becomes a blank, so that the words on both sides of it do not run together.
  std::string literalOf(const Token& token) const {
    switch (token.kind) {
      case TokenKind::String:
        return quoteLiteral(token.text);
      case TokenKind::Name:
        return target_.quoteName(token.text);
      case TokenKind::Comment:
        return " ";
      default:
        return token.text;
    }
  }

  // Text of the significant tokens of a range, joined (type arguments).
  static std::string plainText(const Nodes& nodes, size_t begin, size_t end) {
    std::string out;
    for (size_t k = begin; k < end; ++k) {
      if (nodes[k].isGroup() || !nodes[k].token->significant()) continue;
      out += nodes[k].token->text;
    }
    return out;
  }

  // CONVERT(type, expression[, style]) and CAST(expression AS type).
  std::string emitConversion(const Node& group, bool isConvert) {
    // Finds the type, expression and style ranges for either form and leaves the SQL to the
    // target. In CONVERT(VARCHAR(10), D, 103) the first comma ends the type and the second begins
    // the style.
    const Nodes& args = group.children;
    size_t typeBegin, typeEnd, exprBegin, exprEnd, styleBegin = 0, styleEnd = 0;
    if (isConvert) {
      size_t comma = findComma(args, 0, args.size());
      if (comma >= args.size()) {
        error = "CONVERT needs a type and an expression";
        return "";
      }
      typeBegin = 0;
      typeEnd = comma;
      exprBegin = comma + 1;
      exprEnd = findComma(args, exprBegin, args.size());
      if (exprEnd < args.size()) {
        styleBegin = exprEnd + 1;
        styleEnd = args.size();
      }
    } else {
      // The type stands behind the last AS at this level; an AS inside parentheses belongs to a
      // child group.
      size_t as = findLastAs(args);
      if (as >= args.size()) {
        error = "CAST needs AS and a type";
        return "";
      }
      exprBegin = 0;
      exprEnd = as;
      typeBegin = as + 1;
      typeEnd = args.size();
    }
    Conversion conversion;
    conversion.isConvert = isConvert;
    size_t typeWord = nextSignificant(args, typeBegin, typeEnd);
    if (typeWord >= typeEnd || args[typeWord].isGroup()) {
      error = "a conversion without a type";
      return "";
    }
    conversion.type = upperWord(args[typeWord].token->text);
    size_t typeArgs = nextSignificant(args, typeWord + 1, typeEnd);
    if (typeArgs < typeEnd && args[typeArgs].isGroup()) {
      const Nodes& list = args[typeArgs].children;
      size_t from = 0;
      // Splits the type's arguments at commas: DECIMAL(10, 2) gives "10" and "2". The loop also
      // runs for an empty list, so VARCHAR() gives one empty argument, which SqliteTarget::convert
      // refuses.
      while (from <= list.size()) {
        size_t comma = findComma(list, from, list.size());
        conversion.arguments.push_back(plainText(list, from, comma));
        if (comma >= list.size()) break;
        from = comma + 1;
      }
    }
    std::string ignored;
    // The expression passes through emitRange itself, so nested conversions and joined texts in it
    // are translated before they go into the outer one.
    conversion.expression = trimmed(emitRange(args, exprBegin, exprEnd, ignored));
    if (styleEnd > styleBegin) conversion.style = trimmed(emitRange(args, styleBegin, styleEnd, ignored));
    // The column lets the target use declared properties, such as the scale of a decimal.
    // significantIn includes its last index, hence the 1 taken off.
    conversion.column = bareColumn(args, significantIn(args, exprBegin, exprEnd == 0 ? 0 : exprEnd - 1));
    // With an empty expression that inclusive range can take in a node lying outside it.
    if (exprEnd == exprBegin) conversion.column.reset();
    std::optional<std::string> text = target_.convert(conversion);
    if (!text) {
      error = "conversion to " + conversion.type + " is not supported";
      return "";
    }
    return *text;
  }

  // One level: the nodes [begin, end). `limit` receives the count of a TOP at
  // this level.
  std::string emitRange(const Nodes& nodes, size_t begin, size_t end, std::string& limit) {
    std::string out;
    // emitNode can use up several nodes, as for a conversion or a TOP, and reports the last one.
    // The loop then also writes the parentheses recorded on the nodes used up, which would
    // otherwise be lost.
    for (size_t i = begin; i < end; ++i) {
      const Node& node = nodes[i];
      if (auto open = wrapOpen_.find(&node); open != wrapOpen_.end()) out.append(open->second, '(');
      size_t last = i;
      out += emitNode(nodes, i, end, limit, last);
      for (size_t k = i; k <= last && k < end; ++k) {
        if (auto close = wrapClose_.find(&nodes[k]); close != wrapClose_.end()) out.append(close->second, ')');
        if (k > i) {
          if (auto open = wrapOpen_.find(&nodes[k]); open != wrapOpen_.end()) out.append(open->second, '(');
        }
      }
      i = last;
      // The first error ends the output. The text returned is then incomplete and counts for
      // nothing beside the error.
      if (!error.empty()) return out;
    }
    return out;
  }

  // The node at `i` (and the nodes it takes with it, up to `last`).
  std::string emitNode(const Nodes& nodes, size_t i, size_t end, std::string& limit, size_t& last) {
    const Node& node = nodes[i];
    last = i;
    if (node.isGroup()) {
      std::string inner;
      std::string text = emitRange(node.children, 0, node.children.size(), inner);
      // A TOP inside parentheses is limited before the ")": (SELECT TOP 1 A FROM T) becomes
      // (SELECT A FROM T LIMIT 1), and the outer statement's limit is not touched.
      if (!inner.empty()) text += target_.limitSuffix(inner);
      return "(" + text + ")";
    }
    const Token& token = *node.token;
    const bool followedByDot = i + 1 < end && !nodes[i + 1].isGroup() && nodes[i + 1].token->is(TokenKind::Punct, ".");
    if ((token.kind == TokenKind::Word || token.kind == TokenKind::Name) && sameWord(token.text, "dbo") &&
        followedByDot) {
      last = i + 1;  // the schema prefix goes
      return "";
    }
    if (token.kind == TokenKind::Word) {
      if (token.isWord("SELECT")) return emitSelect(nodes, i, end, limit, last);
      size_t next = nextSignificant(nodes, i + 1, end);
      const bool call = next < end && nodes[next].isGroup();
      // Only the name is written; the arguments are the next node and follow in the next round of
      // emitRange.
      if (call && token.isWord("ISNULL")) return target_.nullFunction();
      if (call && (token.isWord("CONVERT") || token.isWord("CAST"))) {
        // The arguments are consumed with the word, because the target arranges type and
        // expression in its own order.
        last = next;
        return emitConversion(nodes[next], token.isWord("CONVERT"));
      }
      // Keywords before a parenthesis, such as IN or VALUES, come this way too, so a target must
      // return names it does not replace unchanged.
      if (call) return target_.functionName(token.text);
      if (token.isWord("INFORMATION_SCHEMA") && followedByDot) {
        size_t view = nextSignificant(nodes, i + 2, end);
        if (view < end && !nodes[view].isGroup()) {
          std::optional<std::string> text = target_.catalogue(upperWord(nodes[view].token->text));
          if (text) {
            // Schema name, dot and view are replaced together by what the target offers for the
            // view. A view it does not know is an error here instead of an unknown table in the
            // engine.
            last = view;
            return *text;
          }
          error = "the catalogue view INFORMATION_SCHEMA." + nodes[view].token->text + " is not available";
          return "";
        }
      }
    }
    // Only a "+" that the analysis marked becomes a join; the others remain additions.
    if (token.kind == TokenKind::Operator && token.text == "+" && concat_.count(&node))
      return target_.concatenation();
    return literalOf(token);
  }

  // SELECT [DISTINCT | ALL] [TOP n | TOP (n)]
  std::string emitSelect(const Nodes& nodes, size_t i, size_t end, std::string& limit, size_t& last) {
    // SELECT DISTINCT TOP 5 A is written as SELECT DISTINCT A, and the 5 goes out through limit
    // for the end of this level.
    std::string out = nodes[i].token->text;
    size_t k = nextSignificant(nodes, i + 1, end);
    std::string modifier;
    if (k < end && (isWordNode(nodes[k], "DISTINCT") || isWordNode(nodes[k], "ALL"))) {
      modifier = " " + nodes[k].token->text;
      k = nextSignificant(nodes, k + 1, end);
    }
    if (k >= end || !isWordNode(nodes[k], "TOP")) {
      if (!modifier.empty()) {
        // DISTINCT or ALL has been written along with SELECT, so it is reported as used up and
        // does not appear twice.
        last = nextSignificant(nodes, i + 1, end);
        return out + modifier;
      }
      return out;
    }
    size_t countAt = nextSignificant(nodes, k + 1, end);
    if (countAt >= end) {
      error = "TOP without a number";
      return "";
    }
    std::string count;
    const Node& countNode = nodes[countAt];
    // TOP (n) can hold an expression; it is translated and used without its parentheses. Bare,
    // only a number or a parameter is accepted.
    if (countNode.isGroup()) {
      std::string ignored;
      count = emitRange(countNode.children, 0, countNode.children.size(), ignored);
    } else if (countNode.token->kind == TokenKind::Number || countNode.token->kind == TokenKind::Parameter) {
      count = countNode.token->text;
    } else {
      error = "TOP without a number";
      return "";
    }
    size_t after = nextSignificant(nodes, countAt + 1, end);
    if (after < end && (isWordNode(nodes[after], "PERCENT") || isWordNode(nodes[after], "WITH"))) {
      error = "TOP ... PERCENT and WITH TIES are not supported";
      return "";
    }
    // emitRange hands this on to emit or to the enclosing group, which appends the suffix. A
    // target can instead write the count right here through limitPrefix.
    limit = count;
    last = countAt;
    return out + modifier + target_.limitPrefix(count);
  }

  const SchemaInfo& schema_;
  const Target& target_;
  // In the order of the text, which decides in columnOf when two tables have a column of the same
  // name.
  std::vector<std::string> tables_;
  std::map<std::string, std::string> aliases_;
  // This and the containers below are keyed by node addresses, which hold only for the tree given
  // to analyze.
  std::map<const Node*, Summary> summaries_;
  std::map<const Node*, bool> caseText_;
  std::set<const Node*> concat_;
  std::map<const Node*, int> wrapOpen_;
  std::map<const Node*, int> wrapClose_;
};

// The pointers lead into the given vector, which must outlive the result.
std::vector<const Token*> significantTokens(const std::vector<Token>& tokens) {
  std::vector<const Token*> out;
  for (const Token& token : tokens) {
    if (token.significant()) out.push_back(&token);
  }
  return out;
}

bool parseInteger(const std::vector<const Token*>& sig, size_t& i, int64_t& value) {
  bool negative = false;
  if (i < sig.size() && sig[i]->kind == TokenKind::Operator && (sig[i]->text == "-" || sig[i]->text == "+")) {
    negative = sig[i]->text == "-";
    ++i;
  }
  if (i >= sig.size() || sig[i]->kind != TokenKind::Number) return false;
  const std::string& text = sig[i]->text;
  // At most 15 digits pass. That keeps stoll within range and lets translateSet multiply seconds
  // by 1000: 999999999999999 * 1000 still fits 64 bits.
  if (text.find_first_not_of("0123456789") != std::string::npos || text.size() > 15) return false;
  value = std::stoll(text);
  if (negative) value = -value;
  ++i;
  return true;
}

// SET LOCK_TIMEOUT, SET TRANSACTION ..., SET NOCOUNT. False when the SET is
// none of them (it then goes to the engine as it stands).
bool translateSet(const std::vector<const Token*>& sig, Translation& out) {
  if (sig.size() < 2) return false;
  if (sig[1]->isWord("NOCOUNT")) {
    // The statement is accepted whatever follows NOCOUNT, and nothing is sent to the engine.
    out.kind = Translation::Kind::Empty;
    return true;
  }
  if (sig[1]->isWord("LOCK_TIMEOUT")) {
    size_t i = 2;
    int64_t value = 0;
    if (!parseInteger(sig, i, value) || i != sig.size()) {
      out.error = "SET LOCK_TIMEOUT needs a whole number of milliseconds";
      // True together with an error means that the statement was recognised but is refused; false
      // would pass it on to the general translation.
      return true;
    }
    out.kind = Translation::Kind::Session;
    out.lockTimeoutMs = value;
    return true;
  }
  if (!sig[1]->isWord("TRANSACTION")) return false;
  out.kind = Translation::Kind::Session;
  size_t i = 2;
  // Tests the bound itself, so the checks for i + 1 below need no test of their own at the end of
  // the statement.
  auto word = [&](size_t k, std::string_view w) { return k < sig.size() && sig[k]->isWord(w); };
  while (i < sig.size()) {
    // These two words carry no setting; the level that follows is read in the next round. When a
    // level or a timeout is given twice, the later one counts.
    if (word(i, "ISOLATION") && word(i + 1, "LEVEL")) {
      i += 2;
    } else if (word(i, "READ") && word(i + 1, "UNCOMMITTED")) {
      out.isolation = db::Isolation::ReadUncommitted;
      i += 2;
    } else if (word(i, "READ") && word(i + 1, "COMMITTED")) {
      out.isolation = db::Isolation::ReadCommitted;
      i += 2;
    } else if (word(i, "REPEATABLE") && word(i + 1, "READ")) {
      out.isolation = db::Isolation::RepeatableRead;
      i += 2;
    } else if (word(i, "SERIALIZABLE")) {
      out.isolation = db::Isolation::Serializable;
      ++i;
    } else if (word(i, "SNAPSHOT")) {
      out.isolation = db::Isolation::Snapshot;
      ++i;
    } else if (word(i, "LOCK") && word(i + 1, "TIMEOUT")) {
      // The Firebird form counts seconds.
      i += 2;
      int64_t seconds = 0;
      if (!parseInteger(sig, i, seconds)) {
        out.error = "SET TRANSACTION LOCK TIMEOUT needs a whole number of seconds";
        return true;
      }
      // The session setting is in milliseconds: LOCK TIMEOUT 5 gives 5000.
      out.lockTimeoutMs = seconds * 1000;
    } else if (word(i, "NO") && word(i + 1, "WAIT")) {
      out.lockTimeoutMs = 0;
      i += 2;
    } else if (word(i, "WAIT")) {
      // WAIT does not override a time already given: LOCK TIMEOUT 5 WAIT stays at 5000, and WAIT
      // LOCK TIMEOUT 5 replaces the -1 by 5000.
      if (!out.lockTimeoutMs) out.lockTimeoutMs = -1;
      ++i;
    } else if (word(i, "READ") && (word(i + 1, "WRITE") || word(i + 1, "ONLY"))) {
      // Accepted without effect, like the record version words below. A statement with nothing
      // else ends in the error after the loop.
      i += 2;
    } else if (word(i, "RECORD_VERSION") || word(i, "NO_RECORD_VERSION")) {
      ++i;
    } else {
      out.error = "SET TRANSACTION: \"" + sig[i]->text + "\" is not understood";
      return true;
    }
  }
  if (!out.isolation && !out.lockTimeoutMs) out.error = "SET TRANSACTION without a setting";
  return true;
}

// EXEC [dbo.]name [[@param =] value [, ...]]
void translateExec(const std::vector<const Token*>& sig, Translation& out) {
  // The arguments become typed values here; no SQL text is produced, and neither the tree nor the
  // Translator is involved.
  out.kind = Translation::Kind::Procedure;
  size_t i = 1;
  std::vector<std::string> parts;
  while (i < sig.size() && (sig[i]->kind == TokenKind::Word || sig[i]->kind == TokenKind::Name)) {
    parts.push_back(sig[i]->text);
    ++i;
    if (i < sig.size() && sig[i]->is(TokenKind::Punct, ".")) {
      ++i;
      continue;
    }
    // A name goes on only across a dot. Without this stop the bare word in EXEC Foo Abc would be
    // taken into the name instead of becoming an argument.
    break;
  }
  if (parts.empty()) {
    out.error = "EXEC without a procedure name";
    return;
  }
  // Only the last part is kept, so dbo.Foo calls Foo.
  out.procedure = parts.back();
  while (i < sig.size()) {
    db::ProcedureArgument argument;
    // The "=" distinguishes a named argument from a parameter standing in the value's place, which
    // is refused further down.
    if (sig[i]->kind == TokenKind::Parameter && i + 1 < sig.size() && sig[i + 1]->is(TokenKind::Operator, "=")) {
      argument.name = sig[i]->text;
      i += 2;
    }
    if (i >= sig.size()) {
      out.error = "EXEC: an argument without a value";
      return;
    }
    const Token& value = *sig[i];
    if (value.kind == TokenKind::String) {
      argument.value = db::Value(value.text);
      ++i;
    } else if (value.kind == TokenKind::Number || value.is(TokenKind::Operator, "-")) {
      bool negative = value.is(TokenKind::Operator, "-");
      if (negative) ++i;
      if (i >= sig.size() || sig[i]->kind != TokenKind::Number) {
        out.error = "EXEC: an argument is not a value";
        return;
      }
      const std::string& text = sig[i]->text;
      // Whole numbers of up to 18 digits fit 64 bits, so stoll cannot overflow. Longer ones and
      // those with a point or an exponent are read as doubles.
      if (text.find_first_of(".eE") == std::string::npos && text.size() <= 18) {
        int64_t n = std::stoll(text);
        argument.value = db::Value(negative ? -n : n);
      } else {
        // A number past what a double holds (1e999, or so small it would
        // become 0) is refused: taken as infinity or 0 it would be another value.
        errno = 0;
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(d)) {
          out.error = "EXEC: the number " + text + " is beyond what the database can hold";
          return;
        }
        argument.value = db::Value::real(negative ? -d : d);
      }
      ++i;
    } else if (value.isWord("NULL")) {
      // The value stays as the argument was created; NULL sets nothing.
      ++i;
    } else if (value.kind == TokenKind::Word) {
      // A bare word is taken as a text, as SQL Server does: EXEC Foo Abc passes 'Abc'.
      argument.value = db::Value(value.text);
      ++i;
    } else {
      out.error = "EXEC: an argument is not a value";
      return;
    }
    out.arguments.push_back(std::move(argument));
    if (i < sig.size()) {
      if (!sig[i]->is(TokenKind::Punct, ",")) {
        out.error = "EXEC: arguments are separated by commas";
        return;
      }
      ++i;
    }
  }
}

// ---------------------------------------------------------------- the SQLite target

class SqliteTarget : public Target {
 public:
  std::string name() const override { return "SQLITE"; }
  std::string limitPrefix(std::string_view) const override { return ""; }
  std::string limitSuffix(std::string_view count) const override { return " LIMIT " + std::string(count); }
  std::string nullFunction() const override { return "IFNULL"; }
  // LEFT and RIGHT are join words to SQLite, never function names.
  std::string functionName(std::string_view name) const override {
    // The tolv_ functions used in this class are not part of SQLite and must be registered on the
    // connection that runs the text.
    if (sameWord(name, "LEFT")) return "tolv_left";
    if (sameWord(name, "RIGHT")) return "tolv_right";
    return std::string(name);
  }
  std::string concatenation() const override { return "||"; }
  std::string quoteName(std::string_view name) const override {
    std::string out = "\"";
    for (char c : name) {
      out += c;
      // A quote inside the name is doubled, so that it does not end the name early.
      if (c == '"') out += '"';
    }
    return out + "\"";
  }

  // The type arrives in capitals from emitConversion and is compared as it is. For a type or
  // argument that cannot be expressed the result is nullopt, which emitConversion turns into an
  // error.
  std::optional<std::string> convert(const Conversion& c) const override {
    static const std::set<std::string> integers = {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT"};
    static const std::set<std::string> decimals = {"DECIMAL", "NUMERIC", "DEC"};
    static const std::set<std::string> reals = {"FLOAT", "REAL", "DOUBLE"};
    static const std::set<std::string> dates = {"DATETIME", "SMALLDATETIME", "DATETIME2", "DATE"};
    if (integers.count(c.type)) return "tolv_to_int(" + c.expression + ")";
    // The comparison makes each number other than 0 a 1, as SQL Server's BIT does: 5 becomes 1.
    if (c.type == "BIT") return "(tolv_to_int(" + c.expression + ") <> 0)";
    if (characterTypes().count(c.type)) {
      // SQL Server converts to 30 characters when no length is given. TEXT, NTEXT and a length of
      // MAX pass 0 instead.
      std::string length = "30";
      if (c.type == "TEXT" || c.type == "NTEXT") length = "0";
      if (!c.arguments.empty()) {
        length = sameWord(c.arguments[0], "MAX") ? "0" : c.arguments[0];
        // The length goes into the SQL text as it stands, so only digits are let through.
        if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
      }
      const bool pad = c.type == "CHAR" || c.type == "NCHAR";
      // SQLite does not keep the declared scale with a value, so it is passed along when the
      // expression is a bare decimal column: with scale 2 the function gets 2, otherwise -1.
      std::string scale = "-1";
      if (c.column && c.column->type == db::ColumnType::Decimal) scale = std::to_string(c.column->scale);
      return "tolv_to_text(" + c.expression + ", " + length + ", " + (c.style.empty() ? "NULL" : c.style) +
             ", " + scale + ", " + (pad ? "1" : "0") + ")";
    }
    if (decimals.count(c.type)) {
      // Only the scale is used: DECIMAL(10, 2) passes 2, and DECIMAL or DECIMAL(10) passes 0, SQL
      // Server's default.
      std::string scale = c.arguments.size() >= 2 ? c.arguments[1] : "0";
      if (scale.empty() || scale.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
      return "tolv_to_decimal(" + c.expression + ", " + scale + ")";
    }
    if (c.type == "MONEY" || c.type == "SMALLMONEY") return "tolv_to_decimal(" + c.expression + ", 4)";
    if (reals.count(c.type)) return "CAST(" + c.expression + " AS REAL)";
    if (dates.count(c.type))
      return "tolv_to_date(" + c.expression + ", " + (c.type == "DATE" ? "'date'" : "'datetime'") + ")";
    return std::nullopt;
  }

  std::optional<std::string> catalogue(std::string_view view) const override {
    // The view becomes a subquery over SQLite's own catalogue. cid counts from 0 and
    // ORDINAL_POSITION from 1, hence the + 1. The filter on the name leaves out SQLite's internal
    // tables.
    if (view == "COLUMNS") {
      return "(SELECT 'main' AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, "
             "m.name COLLATE TOLV_TEXT AS TABLE_NAME, p.name COLLATE TOLV_TEXT AS COLUMN_NAME, "
             "p.cid + 1 AS ORDINAL_POSITION, "
             "tolv_catalogue_type(m.name, p.name, p.type) COLLATE TOLV_TEXT AS DATA_TYPE, "
             "tolv_catalogue_length(m.name, p.name, p.type) AS CHARACTER_MAXIMUM_LENGTH, "
             "CASE WHEN p.\"notnull\" THEN 'NO' ELSE 'YES' END AS IS_NULLABLE "
             "FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
             "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite%')";
    }
    if (view == "TABLES") {
      return "(SELECT 'main' AS TABLE_CATALOG, 'dbo' AS TABLE_SCHEMA, m.name COLLATE TOLV_TEXT AS TABLE_NAME, "
             "CASE m.type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE "
             "FROM sqlite_master AS m WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite%')";
    }
    return std::nullopt;
  }
};

}  // namespace

const Target& sqliteTarget() {
  // The target has no state of its own, so one constant instance serves all callers.
  static const SqliteTarget target;
  return target;
}

namespace {

Translation translateText(std::string_view text, const SchemaInfo& schema, const Target& target) {
  Translation out;
  Tokens tokens = tokenize(text);
  if (!tokens.error.empty()) {
    out.error = tokens.error + " at offset " + std::to_string(tokens.errorOffset);
    return out;
  }
  // The pointers lead into tokens, which therefore stays alive and unchanged through the function.
  // EXEC, SET and DROP INDEX are recognised on this list without blanks, before a tree is built.
  std::vector<const Token*> sig = significantTokens(tokens.tokens);
  // A ";" ending the statement is not part of it.
  while (!sig.empty() && sig.back()->is(TokenKind::Punct, ";")) sig.pop_back();
  if (sig.empty()) {
    out.kind = Translation::Kind::Empty;
    return out;
  }
  if (sig[0]->isWord("EXEC") || sig[0]->isWord("EXECUTE")) {
    translateExec(sig, out);
    return out;
  }
  // A SET that translateSet does not know goes on to the general translation below.
  if (sig[0]->isWord("SET") && translateSet(sig, out)) return out;
  // DROP INDEX name ON table: the engine names an index alone (a [bracketed]
  // or quoted name it takes as written).
  if (sig.size() == 5 && sig[0]->isWord("DROP") && sig[1]->isWord("INDEX") && sig[3]->isWord("ON")) {
    // Cut from the original text by offsets, so the index name keeps its quoting: DROP INDEX [IX]
    // ON T gives DROP INDEX [IX].
    std::string_view drop = text.substr(sig[0]->offset, sig[3]->offset - sig[0]->offset);
    while (!drop.empty() && (drop.back() == ' ' || drop.back() == '\t' || drop.back() == '\n' || drop.back() == '\r'))
      drop.remove_suffix(1);
    out.text = std::string(drop);
    return out;
  }

  // A ";" ending the statement is not part of it.
  std::vector<Token> body = tokens.tokens;
  // This list still has blanks and comments, so those at the end go together with the semicolons.
  while (!body.empty() && (!body.back().significant() || body.back().is(TokenKind::Punct, ";")))
    body.pop_back();
  Nodes tree;
  size_t i = 0;
  std::string error;
  if (!buildTree(body, i, tree, false, error)) {
    out.error = error;
    return out;
  }
  Translator translator(schema, target);
  translator.collectTables(body);
  translator.analyze(tree);
  out.text = translator.emit(tree);
  // With an error the text can be incomplete, so a caller looks at error first.
  out.error = translator.error;
  return out;
}

}  // namespace

Translation translate(std::string_view text, const SchemaInfo& schema, const Target& target) {
  // Statement text comes from everywhere (files, settings, the user): a
  // translation that fails in any way refuses the statement, never ends the
  // process.
  try {
    return translateText(text, schema, target);
  } catch (const std::exception& e) {
    Translation out;
    out.error = std::string("the statement cannot be translated: ") + e.what();
    return out;
  }
}

// The reference points into the cache and holds only until a later call empties it; a caller that
// keeps the translation longer must copy it.
const Translation& TranslationCache::translate(std::string_view text, const SchemaInfo& schema,
                                              const Target& target, uint64_t stamp) {
  // The text alone is the key. Schema and target are not part of it, so the stamp must change
  // whenever a different schema or target would give another translation.
  if (stamp != stamp_) {
    translations_.clear();
    stamp_ = stamp;
  }
  auto found = translations_.find(text);
  if (found != translations_.end()) return found->second;
  // A run of ever new texts (values written into them) must not grow the
  // cache without end; translations are copies, so dropping them is safe.
  if (translations_.size() >= kSize) translations_.clear();
  // Failed translations are stored as well, so a refused text is not analysed again under the same
  // stamp.
  return translations_.emplace(std::string(text), sql::translate(text, schema, target)).first->second;
}

}  // namespace tolv::sql
