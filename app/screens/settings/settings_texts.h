/*
 * Holds the Japanese texts of the settings screen as constants: the layout sets the fixed
 * captions, the row components those that change and the dialogs. Texts with {0} or {1} are fmt
 * patterns passed through fmt::runtime, so a wrong brace or number is not caught when compiling
 * but throws when the text is formatted.
 */
#pragma once
// What the settings screen says to the player, in one place: the screen, its dialogs and the
// tests that read them.

namespace Pallix::SettingsTexts {

inline constexpr const char* Title = "設定";
inline constexpr const char* Back = "もどる";

inline constexpr const char* Sound = "サウンド";
inline constexpr const char* Music = "音楽";
inline constexpr const char* Effects = "効果音";
// The mute captions name the present state, not what a press will do.
inline constexpr const char* MuteOff = "消音：オフ";
inline constexpr const char* MuteOn = "消音：オン";

inline constexpr const char* Account = "アカウント";
// {0} the platform's name, {1} the name its sign-in shows.
inline constexpr const char* Linked = "{0} と連携しています\nアカウント：{1}";
// Names the platform only, as there is no account to show before linking.
inline constexpr const char* NotLinked =
    "{0} と連携していません\n連携するとデータを紛失から守れます";
// Unlike the mute captions, these two name the action that a press starts.
inline constexpr const char* Link = "連携する";
inline constexpr const char* Unlink = "連携を解除する";
inline constexpr const char* LinkedCaption = "データ連携";
inline constexpr const char* LinkedMessage = "{0} と連携しました。";
inline constexpr const char* UnlinkCaption = "連携の解除";
inline constexpr const char* UnlinkMessage =
    "{0} "
    "との連携を解除しますか？\n次にアプリを起動したときに、\nもう一度連携するかおたずねします。";

inline constexpr const char* Delete = "アカウントを削除";
inline constexpr const char* DeleteCaption = "アカウントの削除";
// The first of two questions; DeleteConfirm is asked only after a Yes to this one.
inline constexpr const char* DeleteWarning =
    "アカウントを削除すると、集めた壁紙、\nコイン、ドローの記録がすべて消え、\n元に戻すことはできま"
    "せん。\n削除しますか？";
inline constexpr const char* DeleteConfirmCaption = "最終確認";
inline constexpr const char* DeleteConfirm =
    "本当にアカウントを削除しますか？\nこの操作は取り消せません。";
inline constexpr const char* DeletedCaption = "削除しました";
inline constexpr const char* Deleted =
    "アカウントを削除しました。\n新しいプレイヤーとして\nはじめから始まります。";

inline constexpr const char* About = "このアプリについて";
// {0} the version.
inline constexpr const char* Version = "バージョン {0}";
inline constexpr const char* PrivacyPolicy = "プライバシーポリシー";
inline constexpr const char* Licences = "ライセンス";
inline constexpr const char* LicencesTitle = "使用しているライブラリ";
inline constexpr const char* Close = "閉じる";

}  // namespace Pallix::SettingsTexts
