#pragma once
// The device information sent with launch, login and bundle updates: 26 members named as the
// server expects them, built anew for each request.

#include "platform/engine/system_info.h"
#include "toolkit/extensions/hashtable.h"

namespace Corvane::Runtime::Extensions {

struct SystemInfoExtensions {
    SystemInfoExtensions() = delete;

    // Of the device the app runs on.
    static Corvane::Extensions::Hashtable ToHashtable();
    static Corvane::Extensions::Hashtable ToHashtable(const platform::DeviceInfo& device);
};

}  // namespace Corvane::Runtime::Extensions
