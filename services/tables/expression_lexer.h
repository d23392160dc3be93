// The tokens of an expression text. Keywords between dots (.AND., .OR.,
// .NOT., .T., .F., .Y., .N.) are recognised in any letter case, also when
// written directly against a name, a number or a parenthesis; a dot belongs
// to a number only when a digit follows it or when it does not start such a
// keyword ("1.5", "5.", but "NUM1.AND." and "5.AND.").
#ifndef QUILLABY_SERVICES_TABLES_EXPRESSION_LEXER_H_
#define QUILLABY_SERVICES_TABLES_EXPRESSION_LEXER_H_

#include <string_view>
#include <vector>

namespace quillaby {

enum class TokenKind {
  kEnd,
  kNumber,
  kString,
  kName,
  kTrue,
  kFalse,
  kAnd,
  kOr,
  kNot,  // .NOT. and !
  kLParen,
  kRParen,
  kComma,
  kPlus,
  kMinus,
  kStar,
  kSlash,
  kEqual,       // =
  kExactEqual,  // ==
  kNotEqual,    // <> # !=
  kLess,
  kLessEqual,
  kGreater,
  kGreaterEqual,
  kArrow,  // -> as in M->NAME
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string_view text;  // as written; for a string, the contents without quotes
  double number = 0;      // kNumber
  int decimals = 0;       // kNumber: digits written after the point
};

// Splits `text` into tokens ending with kEnd. False when the text holds a
// character that starts no token or an unterminated string. The tokens view
// into `text`.
bool LexExpression(std::string_view text, std::vector<Token>* tokens);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_EXPRESSION_LEXER_H_
