#pragma once
// Device information read from the running machine once, on first use.

#include <cstdint>
#include <string>

namespace platform {

struct DeviceInfo {
    std::string deviceModel;             // e.g. the DMI product name
    std::string deviceName;              // the host name
    std::string deviceType;              // "Desktop" here; a phone is "Handheld"
    std::string deviceUniqueIdentifier;  // stable per machine, not the raw machine id
    std::string operatingSystem;         // name and version
    int processorCount = 0;
    std::string processorType;
    int systemMemorySize = 0;  // MB
    int graphicsDeviceId = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    int graphicsDeviceVendorId = 0;
    std::string graphicsDeviceVersion;
    int graphicsMemorySize = 0;  // MB
    int graphicsShaderLevel = 0;
    int supportedRenderTargetCount = 1;
    bool supports3DTextures = false;
    bool supportsAccelerometer = false;
    bool supportsComputeShaders = false;
    bool supportsGyroscope = false;
    bool supportsImageEffects = false;
    bool supportsInstancing = false;
    bool supportsLocationService = false;
    bool supportsRenderToCubemap = false;
    bool supportsShadows = false;
    bool supportsVibration = false;
};

class SystemInfo {
  public:
    static const DeviceInfo& get();
};

}  // namespace platform
