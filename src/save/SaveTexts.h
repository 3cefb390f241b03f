#pragma once
// Texts of the save system's boxes, UTF-8 (handed to the platform as Shift-JIS).
namespace sce::save_texts {

inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kDebugCaption = "Debug Message";
inline constexpr const char* kReadFailed = "ゲームデータの読み込みに失敗しました。";
inline constexpr const char* kSaveFailed = "セーブデータを書き込めませんでした。前のデータはそのまま残っています。";
inline constexpr const char* kSlotUnreadable = "セーブデータを読み込めませんでした。";
inline constexpr const char* kLoadCaption = "ロード確認";
inline constexpr const char* kLoadQuestion = "%02d番のデータをロードしますか？";

}  // namespace sce::save_texts
