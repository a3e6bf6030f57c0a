#include "platform/json/reader.h"

#include <charconv>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <simdjson.h>

namespace platform::json {

namespace {

namespace od = simdjson::ondemand;

[[noreturn]] void fail(simdjson::error_code error) {
    throw ParseError(std::string("malformed JSON: ") + simdjson::error_message(error));
}

[[noreturn]] void fail(const char* what) {
    throw ParseError(std::string("malformed JSON: ") + what);
}

template <class T>
T take(simdjson::simdjson_result<T>&& result) {
    T value;
    if (auto error = std::move(result).get(value)) fail(error);
    return value;
}

// The number's text as it stands in the document (the top level reports it as a result).
std::string_view rawToken(od::value& value) {
    return value.raw_json_token();
}
std::string_view rawToken(od::document& document) {
    return take(document.raw_json_token());
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimTrailingBlanks(std::string_view token) {
    while (!token.empty() && isBlank(token.back()))
        token.remove_suffix(1);
    return token;
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view t) {
    std::size_t i = 0;
    auto digit = [&](std::size_t at) { return at < t.size() && t[at] >= '0' && t[at] <= '9'; };
    if (i < t.size() && t[i] == '-') ++i;
    if (!digit(i)) return false;
    if (t[i] == '0') {
        ++i;
    } else {
        while (digit(i))
            ++i;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digit(i)) return false;
        while (digit(i))
            ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i))
            ++i;
    }
    return i == t.size();
}

// A valid number that simdjson does not read: its nearest double, or infinity of its sign
// beyond a double's range.
double nearestDouble(std::string_view token) {
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc::result_out_of_range) {
        return token.starts_with('-') ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
    }
    return value;
}

}  // namespace

// Hands the reader's members to an Object without a second look for repeated keys.
struct detail::ReaderAccess {
    static Object adopt(std::vector<Member> members, bool distinct) {
        Object object;
        object.members_ = std::move(members);
        if (!distinct) object.collapseRepeatedKeys();
        return object;
    }
};

namespace {

// Answers hold small objects, where comparing pairs is cheapest; an index keeps an object of
// thousands of members from taking quadratic time.
constexpr std::size_t kPairwiseLimit = 16;

template <class KeyAt>
bool hasRepeatedKeys(std::size_t count, KeyAt keyAt) {
    if (count <= kPairwiseLimit) {
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (keyAt(i) == keyAt(j)) return true;
        return false;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!seen.insert(keyAt(i)).second) return true;
    return false;
}

// Collapses the members whose document names (rawKeys, one per member) repeat, keeping the
// first position and the last value, as reading without renaming does; the renamed names go
// along with their members.
void collapseRepeatedRawKeys(std::vector<Member>& members, std::vector<std::string_view>& rawKeys) {
    const std::size_t count = members.size();
    std::size_t kept = 0;
    std::unordered_map<std::string_view, std::size_t> index;
    if (count > kPairwiseLimit) index.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = kept;
        if (count <= kPairwiseLimit) {
            at = 0;
            while (at < kept && rawKeys[at] != rawKeys[i])
                ++at;
        } else if (auto found = index.find(rawKeys[i]); found != index.end()) {
            at = found->second;
        }
        if (at < kept) {
            members[at].value = std::move(members[i].value);
            continue;
        }
        if (kept != i) {
            members[kept] = std::move(members[i]);
            rawKeys[kept] = rawKeys[i];
        }
        if (count > kPairwiseLimit) index.emplace(rawKeys[kept], kept);
        ++kept;
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
    rawKeys.resize(kept);
}

// Per-depth buffers reused from one container to the next, so that each array and object
// is allocated once at its final size instead of growing member by member. There is one for
// every depth up front, so that a reference to one stays valid while deeper ones fill.
struct Scratch {
    std::vector<std::vector<Member>> members = std::vector<std::vector<Member>>(kMaxDepth + 1);
    // The document's names of those members, kept only while renaming; they point into the
    // parser's own buffer of unescaped strings, which outlives the read.
    std::vector<std::vector<std::string_view>> rawKeys =
        std::vector<std::vector<std::string_view>>(kMaxDepth + 1);
    std::vector<Array> elements = std::vector<Array>(kMaxDepth + 1);

    void clear() {
        for (auto& m : members)
            m.clear();
        for (auto& k : rawKeys)
            k.clear();
        for (auto& e : elements)
            e.clear();
    }
};

class Reader {
  public:
    Reader(Scratch& scratch, std::string_view text, const KeyRewrite* keys, WideNumbers wideNumbers)
        : scratch_(scratch), trimmedText_(text), keys_(keys), wideNumbers_(wideNumbers) {
        while (!trimmedText_.empty() && isBlank(trimmedText_.front()))
            trimmedText_.remove_prefix(1);
        trimmedText_ = trimTrailingBlanks(trimmedText_);
    }

    // Whether the reader has already made sure that nothing follows the root value.
    bool rootChecked() const { return rootChecked_; }

    Value readRoot(od::document& document) {
        return read(document, 0, keys_ != nullptr && keys_->rename != nullptr, false);
    }

  private:
    // Source is od::document (the top level) or od::value; both offer the same readers.
    // `rename`: whether the keys of an object here are renamed; `inArray`: whether this value
    // is an element of an array.
    // Inlined into the loops of the containers: most values are scalars, and a call per value
    // would cost more than reading one.
    template <class Source>
    [[gnu::always_inline]] Value read(Source& source, std::size_t depth, bool rename,
                                      bool inArray) {
        switch (take(source.type())) {
            case od::json_type::object:
                return readObject(take(source.get_object()), depth + 1, rename);
            case od::json_type::array:
                if (inArray && rename) rename = keys_->insideNestedArrays;
                return readArray(take(source.get_array()), depth + 1, rename);
            case od::json_type::string:
                return Value(take(source.get_string()));
            case od::json_type::number:
                if constexpr (std::is_same_v<Source, od::value>) {
                    // Most numbers of an answer are integers, which simdjson reads fastest
                    // on their own; it leaves anything else unread for the general rule.
                    std::int64_t integer = 0;
                    if (source.get_int64().get(integer) == simdjson::SUCCESS) return Value(integer);
                }
                return readNumber(source);
            case od::json_type::boolean:
                return Value(take(source.get_bool()));
            case od::json_type::null:
                if (!take(source.is_null())) fail("invalid literal");
                return Value();
        }
        fail("unknown value type");
    }

    template <class Source>
    [[gnu::noinline]] Value readNumber(Source& source) {
        od::number number;
        if (auto error = source.get_number().get(number)) {
            const std::string_view token = trimTrailingBlanks(rawToken(source));
            // Valid JSON that fits no number type of the reader reads as 0.
            if (error != simdjson::NUMBER_ERROR || !isJsonNumber(token)) fail(error);
            if constexpr (std::is_same_v<Source, od::document>) {
                // A failed root number is not consumed, so check here that nothing follows.
                if (trimmedText_ != token) fail("trailing content");
                rootChecked_ = true;
            }
            if (wideNumbers_ == WideNumbers::Double) return Value(nearestDouble(token));
            return Value(std::int64_t{0});
        }
        // simdjson reads every number with a "." or an exponent as a double, so a 64-bit
        // integer needs no look at the token.
        if (number.is_int64()) return Value(number.get_int64());
        const std::string_view token = trimTrailingBlanks(rawToken(source));
        if (token.find('.') != std::string_view::npos || wideNumbers_ == WideNumbers::Double) {
            return Value(number.as_double());
        }
        return Value(std::int64_t{0});  // an exponent, or an integer beyond 64 bits signed
    }

    Value readObject(od::object object, std::size_t depth, bool rename) {
        if (depth > kMaxDepth) fail("nesting too deep");
        std::vector<Member>& members = scratch_.members[depth];
        std::vector<std::string_view>& rawKeys = scratch_.rawKeys[depth];
        for (auto fieldResult : object) {
            od::field field = take(std::move(fieldResult));
            const std::string_view key = take(field.unescaped_key());
            // Children only fill deeper buffers: this member stays put while its value is read.
            Member& member = members.emplace_back();
            if (rename) {
                keys_->rename(key, member.key);
                rawKeys.push_back(key);
            } else {
                member.key.assign(key);
            }
            od::value value = field.value();
            member.value = read(value, depth, rename, false);
        }
        const bool distinct = !hasRepeatedKeys(
            members.size(), [&](std::size_t i) -> std::string_view { return members[i].key; });
        if (!distinct && rename) collapseRepeatedRawKeys(members, rawKeys);
        std::vector<Member> exact(std::make_move_iterator(members.begin()),
                                  std::make_move_iterator(members.end()));
        members.clear();
        rawKeys.clear();
        return Value(detail::ReaderAccess::adopt(std::move(exact), distinct));
    }

    Value readArray(od::array array, std::size_t depth, bool rename) {
        if (depth > kMaxDepth) fail("nesting too deep");
        Array& elements = scratch_.elements[depth];
        for (auto elementResult : array) {
            od::value element = take(std::move(elementResult));
            elements.push_back(read(element, depth, rename, true));
        }
        Array exact(std::make_move_iterator(elements.begin()),
                    std::make_move_iterator(elements.end()));
        elements.clear();
        return Value(std::move(exact));
    }

    Scratch& scratch_;
    std::string_view trimmedText_;
    const KeyRewrite* keys_;
    WideNumbers wideNumbers_;
    bool rootChecked_ = false;
};

// What one read needs besides the text: the parser, a padded copy of the text, and scratch.
struct Buffers {
    od::parser parser;
    std::string padded;
    Scratch scratch;
};

Value parseWith(Buffers& buffers, std::string_view text, const KeyRewrite* keys,
                WideNumbers wideNumbers) {
    buffers.padded.assign(text);
    buffers.padded.append(simdjson::SIMDJSON_PADDING, '\0');
    const simdjson::padded_string_view input(buffers.padded.data(), text.size(),
                                             buffers.padded.size());

    od::document document = take(buffers.parser.iterate(input));
    Reader reader(buffers.scratch, text, keys, wideNumbers);
    Value value;
    try {
        value = reader.readRoot(document);
    } catch (...) {
        // A failed read may leave values at any depth behind.
        buffers.scratch.clear();
        throw;
    }
    // Anything but blanks after the value makes the document malformed.
    const char* rest = nullptr;
    if (!reader.rootChecked() && document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        fail("trailing content");
    return value;
}

Value parseDocument(std::string_view text, const KeyRewrite* keys, WideNumbers wideNumbers) {
    // RFC 8259 lets a reader ignore a byte order mark, and some servers send one.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    // Answers are small: their buffers are kept for the next read on this thread. A large
    // document gets buffers of its own, so that its memory goes with it.
    constexpr std::size_t kReusedBuffersLimit = 64 * 1024;
    if (text.size() > kReusedBuffersLimit) {
        Buffers own;
        return parseWith(own, text, keys, wideNumbers);
    }
    thread_local Buffers reused;
    return parseWith(reused, text, keys, wideNumbers);
}

}  // namespace

Value parse(std::string_view text) {
    return parseDocument(text, nullptr, WideNumbers::Zero);
}

Value parse(std::string_view text, const KeyRewrite& keys) {
    return parseDocument(text, &keys, WideNumbers::Zero);
}

Value parse(std::string_view text, const KeyRewrite& keys, WideNumbers wideNumbers) {
    return parseDocument(text, &keys, wideNumbers);
}

}  // namespace platform::json
