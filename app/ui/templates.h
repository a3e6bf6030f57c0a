#pragma once
// The object templates of the shared UI, registered in the resource store:
//
//   CommonCanvasTemplate  a canvas on top of every screen: the click guard, the loading
//                         overlay (NowLoading) and the message dialog (MessageBox), with
//                         CommonUI on the canvas object
//   MoviePlayerTemplate   a full-screen canvas with the completion movie, inactive
//   VersionTextTemplate   a small text object for a screen's canvas
#include <string_view>

namespace Pallix::UiTemplates {

inline constexpr std::string_view CommonCanvasTemplate = "Templates/UI/CommonCanvas";
inline constexpr std::string_view MoviePlayerTemplate = "Templates/UI/MoviePlayer";
inline constexpr std::string_view VersionTextTemplate = "Templates/UI/VersionText";

// Idempotent.
void registerAll();

}  // namespace Pallix::UiTemplates
