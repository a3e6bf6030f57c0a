#pragma once
// The objects that live for the whole run, made by the first scene and kept across loads:
//   System             gv, AssetBundleTable, ErrorHandler, Cipher (one child each)
//   CommonCanvas       the click guard, the loading overlay and the message dialog
//   StatusBoardCanvas  the coin status board; shown by the screens that want it
#include "platform/engine/engine.h"

namespace Pallix::Scenes {

inline constexpr const char* SystemRootName = "System";
inline constexpr const char* StatusBoardCanvasName = "StatusBoardCanvas";

// Makes them unless they exist; the dialog and the overlay are there before any screen
// starts.
void ensurePersistentObjects(platform::Engine& engine);
// Shows or hides the status board (nothing when it is not there).
void showStatusBoard(platform::Engine& engine, bool shown);

}  // namespace Pallix::Scenes
