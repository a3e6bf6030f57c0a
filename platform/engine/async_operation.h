#pragma once
// Engine operations that finish in a later frame. Callers poll isDone() once per frame (or
// wait for it in a routine); the result is read once it is done.
//
//   auto request = Resources::loadAsync("Configurations");
//   ... later frames: if (request->isDone()) use(request->asset());

#include <memory>
#include <string>

#include "platform/engine/asset.h"

namespace platform {

class AsyncOperation {
  public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }

  protected:
    void finish() { done_ = true; }

  private:
    bool done_ = false;
};

// A load from the built-in resource store (Resources::loadAsync). Its asset stays empty until
// it is done, and after that too when the store holds nothing at the path.
class ResourceRequest final : public AsyncOperation {
  public:
    explicit ResourceRequest(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    const std::shared_ptr<const Asset>& asset() const { return asset_; }

    // The loader's side.
    void complete(std::shared_ptr<const Asset> asset) {
        asset_ = std::move(asset);
        finish();
    }

  private:
    std::string path_;
    std::shared_ptr<const Asset> asset_;
};

}  // namespace platform
