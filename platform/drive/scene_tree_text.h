#pragma once
// The object tree as text, for a script's "tree" command and for the report of a failed
// step: one object a line, indented two spaces a level, with what a tester looks for —
//
//   MainMenu
//     Canvas
//       Thame_01 [button] "テーマ 1"
//       Thame_02 (inactive)
//       Thame_03 [button, not interactable]
//   gui "起動" at 0,576 540x288
//
// "(inactive)" marks an object switched off itself; everything below it is off too.

#include <string>

#include "platform/engine/engine.h"

namespace platform::drive {

std::string sceneTreeText(Engine& engine);

// The text an object shows: its own text widget's, else the first one below it.
const std::string* shownText(const GameObject& object);

}  // namespace platform::drive
