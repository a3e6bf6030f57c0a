/*
 * Builds the table of device facts from one DeviceInfo, either the running device's or one passed
 * in. Both ways end in the same list, so they give the same members. Each entry pairs a literal
 * key with its field.
 */
#include "toolkit/extensions/system_info_extensions.h"

namespace Corvane::Runtime::Extensions {

// Reads the platform and leaves the table to the other overload, which can thus be given a made-up
// device.
Corvane::Extensions::Hashtable SystemInfoExtensions::ToHashtable() {
    return ToHashtable(platform::SystemInfo::get());
}

Corvane::Extensions::Hashtable SystemInfoExtensions::ToHashtable(
    const platform::DeviceInfo& device) {
    // The keys are literals, not derived from the field names: supports3DTextures goes out as
    // "Supports3dTextures". Renaming a field leaves its key as it is; a new entry also changes the
    // member count of 26.
    return Corvane::Extensions::Hashtable{
        {"DeviceModel", device.deviceModel},
        {"DeviceName", device.deviceName},
        {"DeviceType", device.deviceType},
        {"DeviceUniqueIdentifier", device.deviceUniqueIdentifier},
        {"GraphicsDeviceId", device.graphicsDeviceId},
        {"GraphicsDeviceName", device.graphicsDeviceName},
        {"GraphicsDeviceVendor", device.graphicsDeviceVendor},
        {"GraphicsDeviceVendorId", device.graphicsDeviceVendorId},
        {"GraphicsDeviceVersion", device.graphicsDeviceVersion},
        {"GraphicsMemorySize", device.graphicsMemorySize},
        {"GraphicsShaderLevel", device.graphicsShaderLevel},
        {"OperatingSystem", device.operatingSystem},
        {"ProcessorCount", device.processorCount},
        {"ProcessorType", device.processorType},
        {"SupportedRenderTargetCount", device.supportedRenderTargetCount},
        {"Supports3dTextures", device.supports3DTextures},
        {"SupportsAccelerometer", device.supportsAccelerometer},
        {"SupportsComputeShaders", device.supportsComputeShaders},
        {"SupportsGyroscope", device.supportsGyroscope},
        {"SupportsImageEffects", device.supportsImageEffects},
        {"SupportsInstancing", device.supportsInstancing},
        {"SupportsLocationService", device.supportsLocationService},
        {"SupportsRenderToCubemap", device.supportsRenderToCubemap},
        {"SupportsShadows", device.supportsShadows},
        {"SupportsVibration", device.supportsVibration},
        {"SystemMemorySize", device.systemMemorySize},
    };
}

}  // namespace Corvane::Runtime::Extensions
