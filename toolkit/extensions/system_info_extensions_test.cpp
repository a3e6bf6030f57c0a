/*
 * Checks that the device table takes each member from the right field. A made-up device with
 * distinct texts and numbers covers the members that are not flags; the flags, having only two
 * values, are set one at a time. Two tables of expected members drive the loops. The running
 * device is checked only for the count and a few basic facts, as its values differ by machine.
 */
#include "toolkit/extensions/system_info_extensions.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Corvane::Runtime::Extensions {
namespace {

using Corvane::Extensions::Hashtable;
using platform::DeviceInfo;
using platform::json::Kind;
using platform::json::Value;

// Every field distinct, so a member fed from the wrong field shows.
DeviceInfo distinctDevice() {
    DeviceInfo d;
    d.deviceModel = "model";
    // Outside ASCII, to show that the name passes through unchanged.
    d.deviceName = "\u30c6\u30b9\u30c8";
    d.deviceType = "Handheld";
    d.deviceUniqueIdentifier = "uid";
    d.operatingSystem = "os";
    d.processorCount = 1;
    d.processorType = "cpu";
    d.systemMemorySize = 2;
    d.graphicsDeviceId = 3;
    d.graphicsDeviceName = "gpu";
    d.graphicsDeviceVendor = "vendor";
    d.graphicsDeviceVendorId = 4;
    d.graphicsDeviceVersion = "api";
    d.graphicsMemorySize = 5;
    d.graphicsShaderLevel = 6;
    d.supportedRenderTargetCount = 7;
    // The flags stay as DeviceInfo sets them; the flag test needs that to be false.
    return d;
}

const std::vector<std::pair<const char*, Value>> kNonBoolMembers = {
    {"DeviceModel", "model"},
    {"DeviceName", "\u30c6\u30b9\u30c8"},
    {"DeviceType", "Handheld"},
    {"DeviceUniqueIdentifier", "uid"},
    {"GraphicsDeviceId", 3},
    {"GraphicsDeviceName", "gpu"},
    {"GraphicsDeviceVendor", "vendor"},
    {"GraphicsDeviceVendorId", 4},
    {"GraphicsDeviceVersion", "api"},
    {"GraphicsMemorySize", 5},
    {"GraphicsShaderLevel", 6},
    {"OperatingSystem", "os"},
    {"ProcessorCount", 1},
    {"ProcessorType", "cpu"},
    {"SupportedRenderTargetCount", 7},
    {"SystemMemorySize", 2},
};

// Member pointers let one row name both the key to read and the field to set.
const std::vector<std::pair<const char*, bool DeviceInfo::*>> kBoolMembers = {
    {"Supports3dTextures", &DeviceInfo::supports3DTextures},
    {"SupportsAccelerometer", &DeviceInfo::supportsAccelerometer},
    {"SupportsComputeShaders", &DeviceInfo::supportsComputeShaders},
    {"SupportsGyroscope", &DeviceInfo::supportsGyroscope},
    {"SupportsImageEffects", &DeviceInfo::supportsImageEffects},
    {"SupportsInstancing", &DeviceInfo::supportsInstancing},
    {"SupportsLocationService", &DeviceInfo::supportsLocationService},
    {"SupportsRenderToCubemap", &DeviceInfo::supportsRenderToCubemap},
    {"SupportsShadows", &DeviceInfo::supportsShadows},
    {"SupportsVibration", &DeviceInfo::supportsVibration},
};

TEST(SystemInfoExtensions, HasTheTwentySixMembersWithTheirDevicesValues) {
    const Hashtable table = SystemInfoExtensions::ToHashtable(distinctDevice());
    // 16 plain members and 10 flags; the count catches an extra member that neither table would
    // look up.
    EXPECT_EQ(table.Count(), 26u);
    for (const auto& [name, expected] : kNonBoolMembers) {
        const Value* value = table.Find(name);
        // ASSERT, as the next line dereferences the pointer.
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(*value, expected) << name;
    }
}

// One capability at a time, so that two swapped flags cannot hide behind equal values.
TEST(SystemInfoExtensions, EachCapabilityFlagComesFromItsOwnField) {
    for (const auto& [name, field] : kBoolMembers) {
        DeviceInfo device = distinctDevice();
        // Only this flag is true, so of the ten reads below one must give true and nine false.
        device.*field = true;
        const Hashtable table = SystemInfoExtensions::ToHashtable(device);
        for (const auto& [other, unused] : kBoolMembers) {
            const Value* value = table.Find(other);
            ASSERT_NE(value, nullptr) << other;
            // `other == name` compares addresses, not text; both pointers come from kBoolMembers,
            // so they are equal just for the same row.
            EXPECT_EQ(*value, Value(other == name)) << name << " set, reading " << other;
        }
    }
}

TEST(SystemInfoExtensions, DescribesTheRunningDevice) {
    const Hashtable table = SystemInfoExtensions::ToHashtable();
    EXPECT_EQ(table.Count(), 26u);
    EXPECT_EQ(table.Find("ProcessorCount")->kind(), Kind::Integer);
    EXPECT_GT(table.Find("ProcessorCount")->asInteger(), 0);
    EXPECT_FALSE(table.Find("DeviceUniqueIdentifier")->asString().empty());
}

}  // namespace
}  // namespace Corvane::Runtime::Extensions
