#pragma once
// Texts of the page framework's boxes (UTF-8; handed to the platform as Shift-JIS).
namespace sce::pagetexts {

inline constexpr const char* kPageError = "ページエラー";
inline constexpr const char* kModeWarningCaption = "注意";
inline constexpr const char* kModeWarning =
    "注意！！　現在、別絵柄モードのシーン中です。\n絵柄モードを切り替えるとシーンの先頭に巻き戻ります。\nよろしいですか"
    "？";
inline constexpr const char* kTitleReturnCaption = "タイトルへ戻る";
inline constexpr const char* kTitleReturnQuestion = "タイトル画面に戻りますか？";
inline constexpr const char* kEndKaisouCaption = "回想終了";
inline constexpr const char* kEndKaisouQuestion = "回想モードを終了しますか？";

}  // namespace sce::pagetexts
