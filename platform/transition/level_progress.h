#pragma once
// The level-progress record of the scene-transition package: which scenes were entered,
// in order, under the configuration it is named after.

#include <string>
#include <vector>

namespace platform::transition {

class LevelProgress {
  public:
    explicit LevelProgress(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void recordEntered(const std::string& scene) { entered_.push_back(scene); }
    const std::vector<std::string>& entered() const { return entered_; }

  private:
    std::string name_;
    std::vector<std::string> entered_;
};

}  // namespace platform::transition
