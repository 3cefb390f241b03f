/*
 * Holds the fixed wording of the boxes for errors, quitting, quick save and load, name entry and
 * save comments, plus the window title. The constants are inline, so all sources that include them
 * share one definition. They are plain C strings with no conversion applied, so whoever shows one
 * in a platform box converts it first.
 */
#pragma once
// Texts of the shell's own boxes, in the player's language. Written here as
// UTF-8 and handed to the platform as Shift-JIS like every engine string.
namespace sce::texts {

inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kAlreadyRunning = "ゲームは既に起動しています。";
inline constexpr const char* kQuitCaption = "終了";
inline constexpr const char* kQuitQuestion = "ゲームを終了しますか？";
inline constexpr const char* kQuickLoadCaption = "QuickLoad";
inline constexpr const char* kQuickLoadQuestion = "クイックロードしますか？";
inline constexpr const char* kQuickSaveCaption = "QuickSave";
inline constexpr const char* kQuickSaveQuestion = "クイックセーブしますか？";
inline constexpr const char* kDisplayModeFailed = "解像度変更に失敗しました";
inline constexpr const char* kWindowTitle = "sce";
inline constexpr const char* kNoDisplay = "画面を開けません。";

}  // namespace sce::texts

namespace sce::texts {

inline constexpr const char* kNameCaption = "名前入力";
inline constexpr const char* kFamilyNamePrompt = "主人公の苗字を入力してください";
inline constexpr const char* kGivenNamePrompt = "主人公の名前を入力してください";
inline constexpr const char* kNameNote = "（全角文字のみ、４文字まで）";
inline constexpr const char* kNameTooLong = "全角文字のみ、４文字までで入力してください。";
inline constexpr const char* kFullWidthOnly = "全角文字のみで入力してください。";
inline constexpr const char* kSaveCaption = "セーブ";
// A printf format: it needs one int, padded to two digits, so 7 shows as 07.
inline constexpr const char* kSaveQuestion = "%02d番にセーブしますか？";
inline constexpr const char* kCommentNote = "コメント入力欄（全角で１５文字まで）";
inline constexpr const char* kCommentTooLong = "全角文字のみ、１５文字までで入力してください。";
inline constexpr const char* kYes = "はい";
// Half-width katakana, one byte per character in Shift-JIS instead of two.
inline constexpr const char* kCancel = "ｷｬﾝｾﾙ";

}  // namespace sce::texts
