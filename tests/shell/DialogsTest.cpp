// The name entry and save comment checks, answered from the input script as a
// headless run would be, and the local time of save records.
#include <gtest/gtest.h>

#include "platform/TextCodec.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/Dialogs.h"
#include "shell/Texts.h"

namespace sce {
namespace {

// Plays the player for the dialogs: the given texts are queued as headless answers, and the
// openings and message boxes are recorded for the tests to compare.
class AnsweringPlatform : public HeadlessPlatform {
 public:
  explicit AnsweringPlatform(std::vector<std::string> texts) : HeadlessPlatform(Options(std::move(texts))) {}
  std::vector<std::string> boxes;  // UTF-8 texts of the message boxes shown
  int dialogs = 0;

  bool TextDialog(const TextDialogRequest& request, std::string& text) override {
    ++dialogs;
    lastRequest = request;
    // Taken before the base call, since that call may put the queued answer into text.
    fieldAtOpen.push_back(SjisToUtf8(text));
    return HeadlessPlatform::TextDialog(request, text);
  }
  TextDialogRequest lastRequest;
  std::vector<std::string> fieldAtOpen;

 protected:
  MessageBoxAnswer NativeMessageBox(const std::string&, const std::string& text, MessageBoxKind) override {
    boxes.push_back(SjisToUtf8(text));
    return MessageBoxAnswer::Ok;
  }

 private:
  // Static because it runs in the constructor's initializer list, before the base and the members
  // exist.
  static HeadlessOptions Options(std::vector<std::string> texts) {
    HeadlessOptions o;
    for (auto& t : texts) o.input.texts.push_back(t);
    return o;
  }
};

// The limit is four full-width characters: 四文字名 passes, 五文字の名 does not. Length is checked before
// width, so the nine letters of abcdefghi get the too-long box while abcd gets the full-width one.
// Half-width kana and the mixed 名a are refused too, and an empty name is accepted in place of the
// old one.
TEST(DialogsTest, NameEntryRefusesUntilFullWidthAndShortEnough) {
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> boxes;
    const char* accepted;
  } cases[] = {
      {{"四文字名"}, {}, "四文字名"},
      {{""}, {}, ""},
      {{"五文字の名", "あ"}, {texts::kNameTooLong}, "あ"},
      {{"abcd", "名"}, {texts::kFullWidthOnly}, "名"},
      {{"名a", "ｱｲ", "abcdefghi", "名前"}, {texts::kFullWidthOnly, texts::kFullWidthOnly, texts::kNameTooLong}, "名前"},
  };
  for (const auto& c : cases) {
    AnsweringPlatform p(c.answers);
    std::string name = Utf8ToSjis("旧");
    EnterNameDialog(p, name, 1);
    EXPECT_EQ(SjisToUtf8(name), c.accepted) << c.answers[0];
    EXPECT_EQ(p.boxes, c.boxes) << c.answers[0];
    // The first time the field holds the old name; after a refusal it is empty.
    ASSERT_EQ(p.fieldAtOpen.size(), c.answers.size());
    EXPECT_EQ(p.fieldAtOpen[0], "旧");
    for (size_t i = 1; i < p.fieldAtOpen.size(); ++i) EXPECT_EQ(p.fieldAtOpen[i], "");
    EXPECT_TRUE(p.lastRequest.cancelLabelSjis.empty());
    EXPECT_EQ(SjisToUtf8(p.lastRequest.linesSjis.at(0)), texts::kGivenNamePrompt);
  }
}

TEST(DialogsTest, SaveCommentLimitsCancelAndQuestion) {
  {
    // The first comment has sixteen characters and is refused; without its 、 it has fifteen and
    // passes.
    AnsweringPlatform p({"十五文字のコメントです、ここまで", "十五文字のコメントですここまで"});
    std::string text;
    // Slot 6 counts from zero, so the question shows it as 07.
    EXPECT_EQ(SaveCommentDialog(p, text, 6), kDialogConfirmed);
    EXPECT_EQ(SjisToUtf8(text), "十五文字のコメントですここまで");
    EXPECT_EQ(p.boxes, std::vector<std::string>{texts::kCommentTooLong});
    EXPECT_EQ(SjisToUtf8(p.lastRequest.linesSjis.at(0)), "07番にセーブしますか？");
  }
  {
    // An empty comment is a valid answer: unlike a cancel, it replaces the old text.
    AnsweringPlatform p({""});
    std::string text = Utf8ToSjis("前");
    EXPECT_EQ(SaveCommentDialog(p, text, 0), kDialogConfirmed);
    EXPECT_EQ(text, "");
  }
  {
    AnsweringPlatform p({});  // nothing queued: the headless dialog is cancelled
    std::string text = Utf8ToSjis("前");
    EXPECT_EQ(SaveCommentDialog(p, text, 0), kDialogCancelled);
    EXPECT_EQ(SjisToUtf8(text), "前");
    EXPECT_TRUE(p.boxes.empty());
  }
  {
    AnsweringPlatform p({"half", "ｶﾅ"});  // refused twice, then nothing left: cancelled, text kept
    std::string text = Utf8ToSjis("前");
    EXPECT_EQ(SaveCommentDialog(p, text, 0), kDialogCancelled);
    EXPECT_EQ(SjisToUtf8(text), "前");
    EXPECT_EQ(p.boxes.size(), 2u);
  }
}

// The second call starts from the face chosen by the first, so a cancel must leave the current
// face and not bring back the initial one.
TEST(DialogsTest, FaceChooserKeepsTheFaceWhenCancelled) {
  HeadlessOptions o;
  o.input.faces.push_back("IPAMincho");
  HeadlessPlatform p(o);
  std::string face = Utf8ToSjis("ＭＳ ゴシック");
  ChooseFaceDialog(p, face);
  EXPECT_EQ(face, "IPAMincho");
  ChooseFaceDialog(p, face);  // nothing queued: cancelled
  EXPECT_EQ(face, "IPAMincho");
}

TEST(DialogsTest, SaveTimeStyle) {
  HeadlessPlatform p(HeadlessOptions{});
  LocalTime t = p.GetLocalTime();
  // The year is printed as its offset from 2000 and each field is padded to two digits: 2024 gives
  // 24, month 3 gives 03.
  char expected[64];
  std::snprintf(expected, sizeof expected, "%02d年%02d月%02d日 %02d:%02d:%02d", t.year - 2000, t.month, t.day, t.hour,
                t.minute, t.second);
  EXPECT_EQ(SjisToUtf8(FormatLocalTime(p, SaveTimeStyle())), expected);
}

}  // namespace
}  // namespace sce
