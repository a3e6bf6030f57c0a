#pragma once
// The colours of the shared UI, in one place so that every text can be checked against what
// lies beneath it (ui_palette_test.cpp holds each text to a contrast of 4.5 : 1).
#include "platform/ui/color.h"

namespace Pallix::UiPalette {

using platform::ui::Color;

inline constexpr int GuardAlpha = 200;  // the veil behind dialogs and the overlay

inline constexpr Color Panel{251, 248, 243, 255};
inline constexpr Color PanelShadow{0, 0, 0, 150};
inline constexpr Color Band{44, 50, 104, 255};
inline constexpr Color BandAccent{236, 182, 64, 255};
inline constexpr Color CaptionText{255, 255, 255, 255};
inline constexpr Color MessageText{42, 42, 56, 255};

inline constexpr Color PrimaryButton{28, 98, 196, 255};
inline constexpr Color PrimaryLabel{255, 255, 255, 255};
inline constexpr Color SecondaryButton{226, 224, 234, 255};
inline constexpr Color SecondaryLabel{50, 50, 70, 255};
inline constexpr Color ButtonShadow{20, 24, 60, 90};
// How a held button tints itself and its label.
inline constexpr Color ButtonPressedTint{204, 204, 212, 255};

inline constexpr Color LoadingCard{16, 18, 34, 230};
inline constexpr Color LoadingText{255, 255, 255, 255};
inline constexpr Color LoadingDot{255, 255, 255, 255};

// The coin board, over any screen's top.
inline constexpr Color BoardPlate{16, 20, 42, 225};
inline constexpr Color BoardDivider{255, 255, 255, 60};
inline constexpr Color BoardCaption{200, 206, 232, 255};
inline constexpr Color BoardCoins{255, 214, 90, 255};
inline constexpr Color BoardTime{255, 255, 255, 255};

// A result card's number, over the bright corner of any wallpaper.
inline constexpr Color NumberTagPlate{16, 18, 32, 255};
inline constexpr Color NumberTagText{255, 255, 255, 255};

inline constexpr Color VersionPlate{0, 0, 0, 150};
inline constexpr Color VersionText{255, 255, 255, 255};

}  // namespace Pallix::UiPalette
