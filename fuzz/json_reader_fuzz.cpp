// The JSON reader on arbitrary bytes. It either reads a value or throws ParseError; what it
// reads is written and read back unchanged; the key-converting read that every server
// answer goes through agrees with it; and a document kept from one input to the next, which
// reads each into the tree the inputs before it left, reads exactly what parse() does.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/json/document.h"
#include "platform/json/reader.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/json_extention.h"

namespace {

using platform::json::Kind;
using platform::json::Value;

// A double that the writer gives without a "." (1, -0, 1e+300) reads back as an integer, as
// the reader's rule for numbers says; every other value must come back as it was.
bool sameAfterRoundTrip(const Value& original, const Value& reread) {
    if (original.isDouble()) {
        if (reread.isInteger()) return true;
        return reread.isDouble() && std::bit_cast<std::uint64_t>(original.asDouble()) ==
                                        std::bit_cast<std::uint64_t>(reread.asDouble());
    }
    if (original.kind() != reread.kind()) return false;
    switch (original.kind()) {
        case Kind::Array: {
            const auto& a = original.asArray();
            const auto& b = reread.asArray();
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!sameAfterRoundTrip(a[i], b[i])) return false;
            return true;
        }
        case Kind::Object: {
            const auto& a = original.asObject();
            const auto& b = reread.asObject();
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
                if (i->key != j->key || !sameAfterRoundTrip(i->value, j->value)) return false;
            return true;
        }
        default:
            return original == reread;
    }
}

void checkConvertedKeys(const platform::json::Object& object);

// Objects that are members or elements of member arrays are converted; arrays inside arrays
// are copied as they are.
void checkConvertedValue(const Value& value) {
    if (const auto* object = value.ifObject()) {
        checkConvertedKeys(*object);
    } else if (const auto* array = value.ifArray()) {
        for (const auto& element : *array)
            if (const auto* inner = element.ifObject()) checkConvertedKeys(*inner);
    }
}

void checkConvertedKeys(const platform::json::Object& object) {
    for (const auto& member : object) {
        fuzz::check(member.key.find('_') == std::string::npos, "a converted key keeps a '_'");
        fuzz::check(object.find(member.key) == &member.value, "converted keys are not distinct");
        checkConvertedValue(member.value);
    }
}

void checkKeyConversion(std::string_view text, const std::optional<Value>& read) {
    std::optional<platform::json::Object> converted;
    try {
        converted = Corvane::Runtime::Network::JsonExtention::ToJson(text);
    } catch (const Corvane::Extensions::InvalidCastException&) {
        fuzz::check(read && !read->isNull() && !read->isObject(),
                    "a document refused as no object although it is one, or no JSON");
        return;
    }
    if (!converted) {
        fuzz::check(!read || read->isNull(), "a JSON object read as no document");
        return;
    }
    fuzz::check(read && read->isObject(), "something other than a JSON object read as a map");
    fuzz::check(converted->size() <= read->asObject().size(), "the conversion added members");
    checkConvertedKeys(*converted);
}

void checkKeptDocument(std::string_view text, const std::optional<Value>& read) {
    static platform::json::Document kept;
    try {
        const Value& again = kept.read(text);
        fuzz::check(read && again == *read, "a kept document reads otherwise than parse()");
    } catch (const platform::json::ParseError&) {
        fuzz::check(!read, "a kept document refuses what parse() reads");
        fuzz::check(kept.root().isNull(), "a failed read leaves more than null");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<Value> read;
    try {
        read = platform::json::parse(text);
    } catch (const platform::json::ParseError&) {
    }
    checkKeyConversion(text, read);
    checkKeptDocument(text, read);
    if (!read) return 0;

    const std::string written = platform::json::write(*read);
    Value reread;
    try {
        reread = platform::json::parse(written);
    } catch (const platform::json::ParseError&) {
        fuzz::fail("the writer's text does not read back");
    }
    fuzz::check(sameAfterRoundTrip(*read, reread), "a value changed on writing and reading back");
    return 0;
}
