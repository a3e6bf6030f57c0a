#pragma once
// A full device storage does not stop the game: the preference store keeps what it could not
// write in memory. This tells the player once per run that the storage is full (as soon as no
// other dialog is open) and has the store write again every RetrySeconds of game time until
// it can. A persistent component of the System object.

#include "platform/engine/component.h"

namespace Pallix {

class StorageNotice : public platform::Component {
  public:
    static constexpr double RetrySeconds = 30;
    static constexpr const char* Caption = "お知らせ";
    static constexpr const char* Message =
        "端末の空き容量が不足しています。\n空き容量を増やしてください。\n\n"
        "記録はサーバーに保存されています。";

  protected:
    void update() override;

  private:
    bool told_ = false;
    double nextRetry_ = -1;
};

}  // namespace Pallix
