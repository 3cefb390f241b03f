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

}  // namespace sce::texts
