#pragma once
// Named messages to scene objects: a completed tween tells its completion target by sending
// it a message, which every receiving component of that object hears.
//
//   class Handler : public Component, public MessageReceiver {
//       void onMessage(std::string_view name) override { if (name == "onComplete") ... }
//   };

#include <string_view>

#include "platform/engine/game_object.h"

namespace platform::tween {

class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;
    virtual void onMessage(std::string_view name) = 0;
};

// Calls onMessage(name) on each receiving component of `target`, in component order. An
// inactive object, and components marked for destruction, hear nothing (a receiver that
// destroys another component or its object stops the rest from hearing it). Returns how many
// components heard it.
int sendMessage(GameObject& target, std::string_view name);

}  // namespace platform::tween
