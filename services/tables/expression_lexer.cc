/*
 * Splits an expression text into tokens in one pass from left to right. Each round of the loop
 * skips a blank or takes one token, chosen by the first character and at most a short look ahead.
 * Token texts are views, so the input must outlive them. On failure the vector keeps the tokens
 * gathered so far, and only a successful run ends with kEnd.
 */
#include "services/tables/expression_lexer.h"

#include <string>

#include "services/base/decimal.h"

namespace quillaby {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct DotKeyword {
  std::string_view word;
  TokenKind kind;
};
// The words must be in upper case, because only the input is folded before comparing. None is the
// beginning of another, so their order does not matter.
constexpr DotKeyword kDotKeywords[] = {
    {".AND.", TokenKind::kAnd}, {".OR.", TokenKind::kOr},   {".NOT.", TokenKind::kNot},
    {".T.", TokenKind::kTrue},  {".F.", TokenKind::kFalse}, {".Y.", TokenKind::kTrue},
    {".N.", TokenKind::kFalse},
};

// The dot keyword that starts `rest`, or nullptr.
const DotKeyword* MatchDotKeyword(std::string_view rest) {
  for (const DotKeyword& k : kDotKeywords) {
    // Keeps the comparison below from reading past the end of the text.
    if (rest.size() < k.word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.word.size() && same; ++i) same = Upper(rest[i]) == k.word[i];
    if (same) return &k;
  }
  return nullptr;
}

}  // namespace

bool LexExpression(std::string_view text, std::vector<Token>* tokens) {
  tokens->clear();
  size_t i = 0;
  const size_t n = text.size();
  auto emit = [&](TokenKind kind, size_t start, size_t end) {
    Token t;
    t.kind = kind;
    t.text = text.substr(start, end - start);
    tokens->push_back(t);
  };
  while (i < n) {
    const char c = text[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    const size_t start = i;
    // A leading point starts a number only before a digit, so ".5" is a number with 1 decimal
    // while ".T." goes on to the keywords.
    if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(text[i + 1]))) {
      while (i < n && IsDigit(text[i])) ++i;
      int decimals = 0;
      // In "5.AND." the number ends at 5 and the point is left for the keyword; "5." takes the
      // point and has 0 decimals.
      if (i < n && text[i] == '.' && !MatchDotKeyword(text.substr(i))) {
        ++i;
        while (i < n && IsDigit(text[i])) {
          ++i;
          ++decimals;
        }
      }
      Token t;
      t.kind = TokenKind::kNumber;
      t.text = text.substr(start, i - start);
      t.number = ReadDecimal(t.text);
      t.decimals = decimals;
      tokens->push_back(t);
      continue;
    }
    if (IsNameStart(c)) {
      while (i < n && IsNameChar(text[i])) ++i;
      emit(TokenKind::kName, start, i);
      continue;
    }
    if (c == '"' || c == '\'' || c == '[') {
      // There is no escape character: a text holding one kind of quote has to be enclosed in
      // another kind or in brackets.
      const char close = c == '[' ? ']' : c;
      size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) return false;
      emit(TokenKind::kString, i + 1, end);
      i = end + 1;
      continue;
    }
    if (c == '.') {
      const DotKeyword* k = MatchDotKeyword(text.substr(i));
      if (k == nullptr) return false;
      i += k->word.size();
      emit(k->kind, start, i);
      continue;
    }
    // At the end of the text this is a null character, which matches none of the two-character
    // operators.
    const char next = i + 1 < n ? text[i + 1] : '\0';
    TokenKind kind;
    size_t len = 1;
    switch (c) {
      case '(':
        kind = TokenKind::kLParen;
        break;
      case ')':
        kind = TokenKind::kRParen;
        break;
      case ',':
        kind = TokenKind::kComma;
        break;
      case '+':
        kind = TokenKind::kPlus;
        break;
      case '*':
        kind = TokenKind::kStar;
        break;
      case '/':
        kind = TokenKind::kSlash;
        break;
      case '#':
        kind = TokenKind::kNotEqual;
        break;
      case '-':
        // The longer operator wins, so "->" is never read as a minus followed by a greater-than
        // sign.
        kind = next == '>' ? TokenKind::kArrow : TokenKind::kMinus;
        len = next == '>' ? 2 : 1;
        break;
      case '=':
        kind = next == '=' ? TokenKind::kExactEqual : TokenKind::kEqual;
        len = next == '=' ? 2 : 1;
        break;
      case '!':
        kind = next == '=' ? TokenKind::kNotEqual : TokenKind::kNot;
        len = next == '=' ? 2 : 1;
        break;
      case '<':
        if (next == '=') {
          kind = TokenKind::kLessEqual;
          len = 2;
        } else if (next == '>') {
          kind = TokenKind::kNotEqual;
          len = 2;
        } else {
          kind = TokenKind::kLess;
        }
        break;
      case '>':
        kind = next == '=' ? TokenKind::kGreaterEqual : TokenKind::kGreater;
        len = next == '=' ? 2 : 1;
        break;
      default:
        return false;
    }
    i += len;
    emit(kind, start, i);
  }
  // An empty view at the end of the text, so a reader of the tokens can stop at kEnd instead of
  // checking the count.
  emit(TokenKind::kEnd, n, n);
  return true;
}

}  // namespace quillaby
