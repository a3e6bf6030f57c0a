/*
 * Turns packed bundles into files in two passes. The first writes each bundle and then the
 * catalogue under a temporary name beside its target, and the second renames them in the same
 * order. The list of staged paths links the passes and tells the error paths what to clean up.
 */
#include "tools/content/content_output.h"

#include <cctype>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "app/content/engine_env.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"

namespace Pallix::Content {
namespace {

// The suffix is added to the whole name, giving "x.asset.part". Staying in the target's directory
// keeps the later rename within one file system.
std::filesystem::path tempOf(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".part";
    return temp;
}

// Used while another error is being reported, so a failure to remove must not replace that error.
void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void writeTemp(const std::filesystem::path& path, const char* data, std::size_t size) {
    const auto temp = tempOf(path);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    // Checked after close because buffered data may only reach the disk then, and a full disk can
    // show up that late. The partial file is removed here since the caller has not yet recorded it
    // as staged.
    if (!out) {
        removeQuietly(temp);
        throw std::runtime_error("cannot write " + temp.string());
    }
}

void commitTemp(const std::filesystem::path& path) {
    std::error_code ec;
    // The rename replaces an existing target, so no separate delete is needed.
    std::filesystem::rename(tempOf(path), path, ec);
    if (ec) {
        removeQuietly(tempOf(path));
        throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
    }
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string catalogueJson(const std::vector<PackedBundle>& bundles) {
    using namespace platform::json;
    // Entries are numbered by position, so reordering the bundles changes the ids. The CRC is
    // widened to 64 bits to keep values above 2147483647 positive.
    Array entries;
    std::int64_t id = 0;
    for (const PackedBundle& b : bundles)
        entries.emplace_back(Object{{"Id", ++id},
                                    {"Name", b.storage},
                                    {"Hash", b.hash.toString()},
                                    {"CRC", static_cast<std::int64_t>(b.crc)},
                                    {"Type", static_cast<std::int32_t>(b.type)}});
    return write(Object{{"AssetBundle", std::move(entries)}});
}

std::filesystem::path bundlePath(const std::filesystem::path& dir, const PackedBundle& bundle) {
    return dir / "assets" / EngineEnv::AssetBundleDirectoryName() /
           (lowerCase(bundle.storage) + ".asset");
}

void writeContent(const std::filesystem::path& dir, const std::vector<PackedBundle>& bundles) {
    // Every file is staged before any is moved into place, so a full disk or a bad path leaves
    // the previous build whole rather than half replaced behind an old catalogue.
    std::vector<std::filesystem::path> staged;
    try {
        for (const PackedBundle& b : bundles) {
            const auto path = bundlePath(dir, b);
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            if (ec)
                throw std::runtime_error("cannot make " + path.parent_path().string() + ": " +
                                         ec.message());
            writeTemp(path, reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size());
            // Recorded only once writeTemp has succeeded; after a failure it has already removed
            // its own file.
            staged.push_back(path);
        }
        const std::string catalogue = catalogueJson(bundles);
        writeTemp(dir / "catalogue.json", catalogue.data(), catalogue.size());
        staged.push_back(dir / "catalogue.json");
    } catch (...) {
        for (const auto& path : staged)
            removeQuietly(tempOf(path));
        throw;
    }
    // The catalogue goes last: it names only bundles already in place.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        try {
            commitTemp(staged[i]);
        } catch (...) {
            // Starts at i + 1 because commitTemp has removed the temporary file of the failed
            // entry, and those before it have already been renamed.
            for (std::size_t j = i + 1; j < staged.size(); ++j)
                removeQuietly(tempOf(staged[j]));
            throw;
        }
    }
}

}  // namespace Pallix::Content
