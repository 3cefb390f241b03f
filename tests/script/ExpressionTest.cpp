// The evaluator's grammar: parentheses first, multiplicative groups at their
// own place, everything else strictly left to right.
#include <gtest/gtest.h>

#include <vector>

#include "script/Expression.h"
#include "script/VarList.h"

namespace sce {
namespace {

// Feeds short texts to the integer evaluator and compares both the number it returns and the
// messages it sends to a sink. Recorder is that sink: it stores the messages in the order they
// arrive, so a test can demand none, one kind, or an exact list. A new one is made for each text,
// because nothing clears the stored messages.
class Recorder : public ExprSink {
 public:
  void Report(ExprMessage m) override { messages.push_back(m); }
  std::vector<ExprMessage> messages;
};

struct Case {
  const char* text;
  int32_t value;
};

TEST(Expression, PrecedenceAndOperators) {
  // "3==1+2" gives 2, since 3==1 is 0 and 2 is then added, while "1--2*3" gives 7 because -2*3 is
  // grouped first. "1<<33" gives 2: the shift count wraps at 32.
  const Case cases[] = {
      {"10-3-2", 5},
      {"2*3+12*3", 42},
      {"0-1+5", 4},
      {"2+3*4", 14},
      {"(2+3*4)", 20},
      {"1+2==3", 1},
      {"3==1+2", 2},
      {"-5*-2", 10},
      {"5--3", 8},
      {"2<-1", 0},
      {"1<<33", 2},
      {"-8>>1", -4},
      {"7/-2", -3},
      {"-7%3", -1},
      {"(1+2", 3},
      {"5&&0", 0},
      {"5||0", 1},
      {"5!=2*3", 1},
      {"1--2*3", 7},
      {"2*(3+4)", 14},
      {"((1+2)*(3+4))", 21},
      {" 1 + 2 ", 3},
      {"", 0},
      {"7", 7},
      {"6|1", 7},
      {"6&3", 2},
      {"3<=3", 1},
      {"4>=5", 0},
      {"1=9", 9},
      {"10+=5", 15},
      {"10-=4", 6},
      {"3*=4", 12},
      {"9/=2", 4},
      {"9%=4", 1},
      {"2147483647+1", INT32_MIN},
      {"4/0", 0},
      {"4%0", 0},
      {"-2147483648/-1", INT32_MIN},
      {"abc+1", 1},
      {"1+2)", 3},
      {"2*3*4", 24},
      {"1+2*3-4/2", 5},
  };
  for (const Case& c : cases) {
    Recorder r;
    EXPECT_EQ(EvalExpression(c.text, &r), c.value) << c.text;
    // Silence is part of the rule: unclosed or extra parentheses, an unknown word and division by
    // zero yield a value without a message.
    EXPECT_TRUE(r.messages.empty()) << c.text;
  }
}

// Here "*" has no priority: "2+3*4" is 5*4, which is 20.
TEST(Expression, FlatIgnoresPrecedence) {
  EXPECT_EQ(EvalFlat("2+3*4"), 20);
  EXPECT_EQ(EvalFlat("-3+1"), -2);
  EXPECT_EQ(EvalFlat("1<2==1"), 1);
}

TEST(Expression, BadInputIsReportedAndNeverStops) {
  struct Bad {
    const char* text;
    int32_t value;
    std::vector<ExprMessage> messages;
  };
  const Bad cases[] = {
      {"5!3", 5, {ExprMessage::kBadOperator}},  // a lone "!" is not an operator
      {"5=<3", 5, {ExprMessage::kBadOperator}},
      {"5+", 5, {ExprMessage::kSyntax}},
      {"*", 0, {ExprMessage::kSyntax}},
  };
  // The value reached before the fault is kept, so "5+" is still 5.
  for (const Bad& c : cases) {
    Recorder r;
    EXPECT_EQ(EvalExpression(c.text, &r), c.value) << c.text;
    EXPECT_EQ(r.messages, c.messages) << c.text;
  }
  // The reader cannot go past a '*' that follows an operator.
  Recorder r;
  EXPECT_EQ(EvalFlat("5+*3", &r), 5);
  EXPECT_EQ(r.messages, std::vector<ExprMessage>{ExprMessage::kSyntax});
}

TEST(Expression, OverlongTextIsCutToTheWorkBuffer) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "1+";
  text += "1";
  Recorder r;
  // The first 259 bytes hold 130 ones.
  EXPECT_EQ(EvalExpression(text, &r), 130);
  // Stops the test here if nothing was reported, since front() on an empty vector is undefined.
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages.front(), ExprMessage::kTooLong);
}

// Bad input gives 0, just as a true zero does, so a caller cannot tell them apart by the result.
TEST(Expression, HexLiterals) {
  EXPECT_EQ(ParseHex("1A"), 26);
  EXPECT_EQ(ParseHex("ffffffff"), -1);
  EXPECT_EQ(ParseHex("1ffffffff"), -1);  // only the last eight digits count
  EXPECT_EQ(ParseHex("10+1"), 0);
  EXPECT_EQ(ParseHex(""), 0);
  EXPECT_EQ(ParseHex("0000000000000001"), 0);  // the 16th character is not examined
}

}  // namespace
}  // namespace sce
