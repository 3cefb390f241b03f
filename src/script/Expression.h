#pragma once
// The expression evaluator: text in, signed 32-bit integer out. The grammar is
// the script language's own: innermost parentheses first, their content
// strictly left to right; outside parentheses the groups of '*', '/', '%';
// then everything else left to right with one precedence. Arithmetic wraps.
#include <cstdint>
#include <string_view>

namespace sce {

enum class ExprMessage {
  kSyntax,       // "計算構文がおかしい": a character the token reader cannot take
  kBadOperator,  // "If : 演算結果が不正です": an operator outside the list
  kTooLong,      // the expression did not fit the 259-byte work buffer and was cut
};

// Receives the evaluator's complaints in the order they arise; null is silent.
class ExprSink {
 public:
  virtual ~ExprSink() = default;
  virtual void Report(ExprMessage message) = 0;
};

constexpr size_t kExpressionLimit = 259;

int32_t EvalExpression(std::string_view text, ExprSink* sink = nullptr);
// Strictly left to right, no parentheses.
int32_t EvalFlat(std::string_view text, ExprSink* sink = nullptr);

}  // namespace sce
