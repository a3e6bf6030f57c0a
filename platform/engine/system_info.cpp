/*
 * Collects facts about a Linux machine from system files and calls, and keeps them for the life of
 * the process. read() fills one DeviceInfo through the helpers above it, which mostly fall back to
 * a fixed text when a source is missing. get() is the only way in from outside.
 */
#include "platform/engine/system_info.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

// A file that cannot be opened gives an empty string, which callers take as the sign to try their
// next source.
std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string osReleaseName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of PRETTY_NAME=, so PRETTY_NAME="Some OS 1" becomes Some OS 1 once the
        // quotes are cut.
        std::string v = line.substr(12);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }
    return "Linux";
}

std::string cpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("model name")) continue;
        auto colon = line.find(':');
        if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return "Unknown";
}

// The raw machine id must not leave the machine; send a digest of it, salted for this app.
std::string uniqueIdentifier(const std::string& hostName) {
    std::string id = firstLine("/etc/machine-id");
    if (id.empty()) id = firstLine("/var/lib/dbus/machine-id");
    if (id.empty()) id = "host:" + hostName;
    // Changing this prefix would change the identifier of every machine.
    std::string input = "pallix-device-id:" + id;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The first 20 of the 32 SHA-256 bytes give 40 hex digits; a byte 0xAF is written as "af".
    for (unsigned int i = 0; i < 20 && i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

DeviceInfo read() {
    DeviceInfo d;
    // Zeroed and passed one byte short, so the name is terminated even when it is cut off.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    d.deviceName = host;
    d.deviceModel = firstLine("/sys/devices/virtual/dmi/id/product_name");
    if (d.deviceModel.empty()) d.deviceModel = "PC";
    d.deviceType = "Desktop";
    d.deviceUniqueIdentifier = uniqueIdentifier(d.deviceName);
    utsname u{};
    uname(&u);
    d.operatingSystem =
        osReleaseName() + " (" + u.sysname + " " + u.release + " " + u.machine + ")";
    d.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    d.processorType = cpuModel();
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which leaves the size at 0. With 4194304 pages of 4096 bytes
    // the result is 16384 MB.
    if (pages > 0 && pageSize > 0)
        d.systemMemorySize =
            static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    // The renderer is software SDL on the desktop; the backend knows no more than this.
    d.graphicsDeviceName = "SDL software renderer";
    d.graphicsDeviceVendor = "SDL";
    d.graphicsDeviceVersion = "SDL_Renderer (software)";
    d.supportsImageEffects = true;
    return d;
}

}  // namespace

const DeviceInfo& SystemInfo::get() {
    // Initialised on the first call, once even if several threads arrive together; a later change
    // of host name is not seen.
    static const DeviceInfo info = read();
    return info;
}

}  // namespace platform
