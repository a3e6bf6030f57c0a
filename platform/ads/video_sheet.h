#pragma once
// The SDK's full-screen player: the clip over everything the app draws, an ad badge, a
// countdown to the reward, a progress bar and a close button. It tells its owner when the video has
// played to the end, when the player closed it (and whether the end had been reached) and when the
// clip could not play; after closing or failing it destroys itself.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/media/video_player.h"
#include "platform/rx/disposable.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform::ads {

class VideoSheet : public Component {
  public:
    struct Handlers {
        std::function<void()> completed;
        std::function<void(bool completed)> closed;
        std::function<void(const std::string& error)> failed;
    };
    struct Unattended {
        bool closeEarly = false;
        double closeEarlyAfterSeconds = 1;
        bool closeAtEnd = false;
    };

    // Builds a sheet on top of every canvas (sortingOrder) and starts `clipAddress` in it.
    static VideoSheet& open(Engine& engine, const std::string& placementName,
                            const std::string& clipAddress, int sortingOrder, Handlers handlers,
                            Unattended unattended);

    static constexpr const char* EarnedText = "報酬を獲得しました";
    static std::string countdownText(int secondsLeft);

    // What the close button does.
    void close();
    // Ends the showing with a video error (the clip could not play).
    void fail(const std::string& error);

    Handle<ui::Text> Countdown;
    Handle<ui::Button> Close;

  protected:
    void update() override;
    void onDestroy() override;

  private:
    void begin(const std::string& clipAddress);
    void finish();

    Handle<media::VideoPlayer> player_;
    Handle<ui::RectTransform> progress_;
    Handlers handlers_;
    Unattended unattended_;
    rx::Disposable closeClicks_;
    double startedAt_ = 0;
    bool completed_ = false;
    bool ended_ = false;
};

}  // namespace platform::ads
