/*
 * Supplies captions and bodies for the script engine's error and warning boxes as compile-time
 * constants. Each name is an inline constexpr pointer to a string literal, so all including
 * sources share one definition and nothing needs freeing.
 */
#pragma once
// Texts of the script engine's message boxes (UTF-8 here, Shift-JIS on screen).
namespace sce::script_texts {

inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kWarningCaption = "警告";
inline constexpr const char* kCannotOpenScript = "スクリプトファイルが開けませんでした。";
inline constexpr const char* kDuplicateLabel = "同名のラベルが存在します";
inline constexpr const char* kDuplicateFunction = "同名の関数が存在します";
inline constexpr const char* kBraceMismatch = "大カッコの数が合いません";
inline constexpr const char* kNestingTooDeep = "関数のネスト下がりすぎ、注意";
// The word before the colon names the script statement concerned, as also in the call and If
// texts.
inline constexpr const char* kLabelNotFound = "goto : 指定のラベルが見つかりません";
inline constexpr const char* kFunctionNotFound = "call : 指定の関数が見つかりません";
inline constexpr const char* kSyntaxError = "計算構文がおかしい";
inline constexpr const char* kBadResult = "If : 演算結果が不正です";
inline constexpr const char* kScriptSyntaxCaption = "スクリプト構文が間違っています";
inline constexpr const char* kEmptyVariable = "変数の中身が空";
inline constexpr const char* kCannotSaveData =
    "データを保存できませんでした。ディスクの空きと書き込みの許可を確かめてください。";

}  // namespace sce::script_texts
