#pragma once
// EtcHelper: waits for engine asynchronous operations and resource loads (see etc_helper.h).

#include <memory>
#include <string>
#include <utility>

#include "app/helper/etc_helper.h"
#include "platform/engine/resources.h"
#include "toolkit/extensions/rx/loads.h"

namespace Pallix::Helper {

template <std::derived_from<platform::AsyncOperation> T>
platform::rx::Observable<std::shared_ptr<T>> EtcHelper::WaitRequestAsync(
    std::shared_ptr<T> asyncOperation) {
    return Corvane::Runtime::Extensions::detail::whenDone(asyncOperation)
        .select([asyncOperation](const std::shared_ptr<platform::AsyncOperation>&) {
            return asyncOperation;
        });
}

template <class T>
platform::rx::Observable<std::shared_ptr<const T>> EtcHelper::LoadResourceAsync(std::string path) {
    return platform::rx::defer([path = std::move(path)] {
        return WaitRequestAsync(platform::Resources::loadAsync(path))
            .select([](const std::shared_ptr<platform::ResourceRequest>& request) {
                // Unlike the toolkit's LoadAsync, another kind of asset reads as none.
                return std::dynamic_pointer_cast<const T>(request->asset());
            });
    });
}

}  // namespace Pallix::Helper
