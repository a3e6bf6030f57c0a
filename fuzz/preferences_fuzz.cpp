// The preference file on arbitrary bytes, as the store finds it in the data directory after a
// crash, a full disk or a hand edit: decodePreferences either refuses with a
// PreferenceFormatError or gives entries that the store can write again and read back as they
// were (a float's bits included, NaN as NaN), so that a file once read never stops the next
// write.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "platform/prefs/preference_file.h"

namespace {

using platform::prefs::PreferenceEntries;
using platform::prefs::PreferenceValue;

bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::isnan(*f) ? std::isnan(g)
                              : std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PreferenceEntries entries;
    try {
        entries = platform::prefs::decodePreferences(text);
    } catch (const platform::prefs::PreferenceFormatError&) {
        return 0;
    }
    std::string written;
    try {
        written = platform::prefs::encodePreferences(entries);
    } catch (const platform::prefs::PreferenceFormatError&) {
        fuzz::fail("entries read from a file cannot be written again");
    }
    PreferenceEntries reread;
    try {
        reread = platform::prefs::decodePreferences(written);
    } catch (const platform::prefs::PreferenceFormatError&) {
        fuzz::fail("a written preference file does not read back");
    }
    fuzz::check(reread.size() == entries.size(), "entries lost or gained on writing");
    for (auto i = entries.begin(), j = reread.begin(); i != entries.end(); ++i, ++j)
        fuzz::check(i->first == j->first && sameValue(i->second, j->second),
                    "an entry changed on writing and reading back");
    return 0;
}
