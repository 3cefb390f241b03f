#include "script/Expression.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "script/ScriptText.h"

namespace sce {

namespace {

// Bytes that end a multiplicative group (and, before a sign, belong to it).
bool IsGroupBoundary(char c) {
  switch (c) {
    case '+':
    case '-':
    case '=':
    case '&':
    case '|':
    case '<':
    case '>':
      return true;
    default:
      return false;
  }
}
bool IsMultiplicative(char c) { return c == '*' || c == '/' || c == '%'; }

void Report(ExprSink* sink, ExprMessage m) {
  if (sink) sink->Report(m);
}

// One token at pos; false after a syntax error (nothing read).
bool ReadToken(std::string_view t, size_t pos, bool signsAllowed, std::string_view& token, ExprSink* sink) {
  auto runToOperator = [&](size_t from) {
    size_t end = from;
    while (end < t.size() && !IsOperatorChar(t[end])) ++end;
    return end;
  };
  if (pos >= t.size()) {
    token = {};
    return true;
  }
  if (!IsOperatorChar(t[pos])) {
    token = t.substr(pos, runToOperator(pos) - pos);
    return true;
  }
  char next = pos + 1 < t.size() ? t[pos + 1] : '\0';
  switch (next) {
    case '=':
    case '&':
    case '|':
    case '<':
    case '>':
      token = t.substr(pos, 2);
      return true;
    case '+':
    case '-':
      token = t.substr(pos, 1);
      return true;
    default:
      break;
  }
  if (IsDigit(next)) {
    if (signsAllowed || (pos > 0 && IsOperatorChar(t[pos - 1]))) {
      token = t.substr(pos, runToOperator(pos + 1) - pos);
    } else {
      token = t.substr(pos, 1);
    }
    return true;
  }
  Report(sink, ExprMessage::kSyntax);
  return false;
}

// Applies op; false when op is not an operator of the language.
bool Apply(std::string_view op, int32_t& l, int32_t r) {
  const uint32_t ul = uint32_t(l), ur = uint32_t(r);
  if (op.empty()) return true;
  if (op == "+" || op == "+=")
    l = int32_t(ul + ur);
  else if (op == "-" || op == "-=")
    l = int32_t(ul - ur);
  else if (op == "*" || op == "*=")
    l = int32_t(ul * ur);
  else if (op == "/" || op == "/=") {
    // Division by zero has no meaning in scripts; it gives 0 and goes on.
    if (r == 0)
      l = 0;
    else if (!(l == INT32_MIN && r == -1))
      l = l / r;
  } else if (op == "%" || op == "%=") {
    if (r == 0 || r == -1)
      l = 0;
    else
      l = l % r;
  } else if (op == "|" || op == "|=")
    l = l | r;
  else if (op == "&" || op == "&=")
    l = l & r;
  else if (op == "<")
    l = l < r;
  else if (op == ">")
    l = l > r;
  else if (op == "<=")
    l = l <= r;
  else if (op == ">=")
    l = l >= r;
  else if (op == "==")
    l = l == r;
  else if (op == "!=")
    l = l != r;
  else if (op == "=")
    l = r;
  else if (op == "||")
    l = (l != 0 || r != 0);
  else if (op == "&&")
    l = (l != 0 && r != 0);
  else if (op == ">>")
    l = l >> (ur & 31);
  else if (op == "<<")
    l = int32_t(ul << (ur & 31));
  else
    return false;
  return true;
}

// The first multiplicative group of t as [begin, end), or false.
bool FindGroup(std::string_view t, size_t& begin, size_t& end) {
  size_t op = 0;
  while (op < t.size() && !IsMultiplicative(t[op])) ++op;
  if (op == t.size()) return false;

  end = t.size();
  for (size_t i = op + 1; i < t.size(); ++i) {
    if (IsGroupBoundary(t[i]) && !IsMultiplicative(t[i - 1])) {
      end = i;
      break;
    }
  }

  // The first byte of t is never tested: a sign there belongs to the group.
  size_t i = op;
  bool stopped = false;
  while (i > 0) {
    --i;
    if (i == 0) break;
    if (IsGroupBoundary(t[i])) {
      stopped = true;
      break;
    }
  }
  if (!stopped)
    begin = 0;
  else if (IsGroupBoundary(t[i - 1]))
    begin = i;  // t[i] is the sign of the left operand
  else
    begin = i + 1;
  return true;
}

}  // namespace

int32_t EvalFlat(std::string_view t, ExprSink* sink) {
  std::string_view token;
  size_t pos = 0;
  if (!ReadToken(t, pos, true, token, sink)) return 0;
  int32_t value = LeadingInt(token);
  pos += token.size();
  bool bad = false;
  while (pos < t.size()) {
    std::string_view op;
    if (!ReadToken(t, pos, false, op, sink)) break;
    pos += op.size();
    std::string_view operand;
    if (!ReadToken(t, pos, true, operand, sink)) break;
    pos += operand.size();
    if (!Apply(op, value, LeadingInt(operand))) bad = true;
  }
  if (bad) Report(sink, ExprMessage::kBadOperator);
  return value;
}

namespace {

// The 260-byte work buffer of the evaluator, on the stack: the expression
// without its blanks, rewritten in place as groups are evaluated.
class WorkBuffer {
 public:
  // Copies text without blanks (as StripBlanks); false when it did not fit.
  bool Fill(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
      if (IsDoubleByteAt(text, i)) {
        if (!Put(text.substr(i, 2))) return false;
        i += 2;
      } else if (text[i] == '"') {
        ++i;
        for (; i < text.size() && text[i] != '"'; ++i)
          if (!Put(text.substr(i, 1))) return false;
        if (i < text.size()) ++i;
      } else if (!IsBlank(text[i])) {
        if (!Put(text.substr(i++, 1))) return false;
      } else {
        ++i;
      }
    }
    return true;
  }
  std::string_view View() const { return std::string_view(data_, length_); }
  // Replaces n bytes at pos by value; the tail is cut when it no longer fits.
  void Replace(size_t pos, size_t n, int32_t value) {
    char digits[16];
    size_t count = size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    size_t tail = length_ - pos - n;
    size_t newLength = std::min(pos + count + tail, kExpressionLimit);
    size_t keptTail = newLength > pos + count ? newLength - pos - count : 0;
    std::memmove(data_ + pos + count, data_ + pos + n, std::min(tail, keptTail));
    std::memcpy(data_ + pos, digits, std::min(count, kExpressionLimit - pos));
    length_ = newLength;
  }

 private:
  bool Put(std::string_view bytes) {
    if (length_ + bytes.size() > kExpressionLimit) return false;
    std::memcpy(data_ + length_, bytes.data(), bytes.size());
    length_ += bytes.size();
    return true;
  }
  char data_[kExpressionLimit + 1];
  size_t length_ = 0;
};

}  // namespace

int32_t EvalExpression(std::string_view text, ExprSink* sink) {
  WorkBuffer buf;
  if (!buf.Fill(text)) Report(sink, ExprMessage::kTooLong);
  for (;;) {
    std::string_view t = buf.View();
    size_t open = t.rfind('(');
    size_t q = open == std::string_view::npos ? 0 : open + 1;
    size_t close = t.find(')', q);
    if (close != std::string_view::npos) {
      int32_t v = EvalFlat(t.substr(q, close - q), sink);
      // A ')' with no '(' before it closes a group that starts at the beginning.
      size_t from = open == std::string_view::npos ? 0 : open;
      buf.Replace(from, close + 1 - from, v);
    } else {
      size_t begin, end;
      std::string_view rest = t.substr(q);
      if (!FindGroup(rest, begin, end)) break;
      int32_t v = EvalFlat(rest.substr(begin, end - begin), sink);
      buf.Replace(q + begin, end - begin, v);
    }
  }
  std::string_view t = buf.View();
  size_t open = t.rfind('(');
  size_t q = open == std::string_view::npos ? 0 : open + 1;
  return EvalFlat(t.substr(q), sink);
}

}  // namespace sce
