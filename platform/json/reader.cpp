#include "platform/json/reader.h"

#include <charconv>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <simdjson.h>

#include "platform/json/read_into.h"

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

// Lets the reader fill an Object's members in place and collapse them only where it found
// repeated keys.
struct detail::ReaderAccess {
    static std::vector<Member>& members(Object& object) { return object.members_; }
    static void collapse(Object& object) { object.collapseRepeatedKeys(); }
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

// Per-depth buffers reused from one container to the next, for the members and elements that
// the container read into has no slot for yet: they are moved in at the end, so that the
// container grows once, to its final size, instead of member by member. There is one for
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

// Reads into an existing value, reusing what it holds: a member, element or string of the
// same kind at the same place keeps its memory, so that reading documents of one shape into
// the same tree allocates nothing after the first.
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

    void readRoot(od::document& document, Value& into) {
        read(document, into, 0, keys_ != nullptr && keys_->rename != nullptr, false);
    }

  private:
    // Source is od::document (the top level) or od::value; both offer the same readers.
    // `rename`: whether the keys of an object here are renamed; `inArray`: whether this value
    // is an element of an array.
    // Inlined into the loops of the containers: most values are scalars, and a call per value
    // would cost more than reading one.
    template <class Source>
    [[gnu::always_inline]] void read(Source& source, Value& into, std::size_t depth, bool rename,
                                     bool inArray) {
        switch (take(source.type())) {
            case od::json_type::object:
                readObject(take(source.get_object()), into, depth + 1, rename);
                return;
            case od::json_type::array:
                if (inArray && rename) rename = keys_->insideNestedArrays;
                readArray(take(source.get_array()), into, depth + 1, rename);
                return;
            case od::json_type::string: {
                const std::string_view text = take(source.get_string());
                if (into.isString()) {
                    into.asString().assign(text);
                } else {
                    into = Value(text);
                }
                return;
            }
            case od::json_type::number:
                if constexpr (std::is_same_v<Source, od::value>) {
                    // Most numbers of an answer are integers, which simdjson reads fastest
                    // on their own; it leaves anything else unread for the general rule.
                    std::int64_t integer = 0;
                    if (source.get_int64().get(integer) == simdjson::SUCCESS) {
                        into = Value(integer);
                        return;
                    }
                }
                into = readNumber(source);
                return;
            case od::json_type::boolean:
                into = Value(take(source.get_bool()));
                return;
            case od::json_type::null:
                if (!take(source.is_null())) fail("invalid literal");
                into = Value();
                return;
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

    // The first `count` slots of `held` stay; those past them are dropped, or the ones waiting
    // in `extra` are moved in behind them.
    template <class T>
    static void settle(std::vector<T>& held, std::size_t count, std::vector<T>& extra) {
        if (count < held.size()) {
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(count), held.end());
        } else if (!extra.empty()) {
            held.reserve(count);
            held.insert(held.end(), std::make_move_iterator(extra.begin()),
                        std::make_move_iterator(extra.end()));
            extra.clear();
        }
    }

    void readObject(od::object object, Value& into, std::size_t depth, bool rename) {
        if (depth > kMaxDepth) fail("nesting too deep");
        if (!into.isObject()) into = Value(Object());
        Object& target = into.asObject();
        std::vector<Member>& members = detail::ReaderAccess::members(target);
        std::vector<Member>& extra = scratch_.members[depth];
        std::vector<std::string_view>& rawKeys = scratch_.rawKeys[depth];
        std::size_t count = 0;
        for (auto fieldResult : object) {
            od::field field = take(std::move(fieldResult));
            const std::string_view key = take(field.unescaped_key());
            // Children only touch deeper buffers: this member stays put while its value is
            // read.
            Member& member = count < members.size() ? members[count] : extra.emplace_back();
            ++count;
            if (rename) {
                keys_->rename(key, member.key);
                rawKeys.push_back(key);
            } else {
                member.key.assign(key);
            }
            od::value value = field.value();
            read(value, member.value, depth, rename, false);
        }
        settle(members, count, extra);
        const bool distinct = !hasRepeatedKeys(
            members.size(), [&](std::size_t i) -> std::string_view { return members[i].key; });
        if (!distinct) {
            if (rename) collapseRepeatedRawKeys(members, rawKeys);
            detail::ReaderAccess::collapse(target);
        }
        rawKeys.clear();
    }

    void readArray(od::array array, Value& into, std::size_t depth, bool rename) {
        if (depth > kMaxDepth) fail("nesting too deep");
        if (!into.isArray()) into = Value(Array());
        Array& elements = into.asArray();
        Array& extra = scratch_.elements[depth];
        std::size_t count = 0;
        for (auto elementResult : array) {
            od::value element = take(std::move(elementResult));
            Value& slot = count < elements.size() ? elements[count] : extra.emplace_back();
            ++count;
            read(element, slot, depth, rename, true);
        }
        settle(elements, count, extra);
    }

    Scratch& scratch_;
    std::string_view trimmedText_;
    const KeyRewrite* keys_;
    WideNumbers wideNumbers_;
    bool rootChecked_ = false;
};

}  // namespace

// What one read needs besides the text: the parser, a padded copy of the text, and scratch.
struct detail::ReadBuffers {
    od::parser parser;
    std::string padded;
    Scratch scratch;
};

void detail::ReadBuffersDeleter::operator()(ReadBuffers* buffers) const {
    delete buffers;
}

detail::ReadBuffersPtr detail::makeReadBuffers() {
    return ReadBuffersPtr(new ReadBuffers);
}

void detail::readInto(ReadBuffers& buffers, std::string_view text, const KeyRewrite* keys,
                      WideNumbers wideNumbers, Value& into) {
    // RFC 8259 lets a reader ignore a byte order mark, and some servers send one.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    buffers.padded.assign(text);
    buffers.padded.append(simdjson::SIMDJSON_PADDING, '\0');
    const simdjson::padded_string_view input(buffers.padded.data(), text.size(),
                                             buffers.padded.size());

    try {
        od::document document = take(buffers.parser.iterate(input));
        Reader reader(buffers.scratch, text, keys, wideNumbers);
        reader.readRoot(document, into);
        // Anything but blanks after the value makes the document malformed.
        const char* rest = nullptr;
        if (!reader.rootChecked() &&
            document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
            fail("trailing content");
    } catch (...) {
        // A failed read may leave values at any depth behind, and half a tree in `into`.
        buffers.scratch.clear();
        into = Value();
        throw;
    }
}

namespace {

Value parseDocument(std::string_view text, const KeyRewrite* keys, WideNumbers wideNumbers) {
    Value value;
    // Answers are small: their buffers are kept for the next read on this thread. A large
    // document gets buffers of its own, so that its memory goes with it.
    constexpr std::size_t kReusedBuffersLimit = 64 * 1024;
    if (text.size() > kReusedBuffersLimit) {
        detail::readInto(*detail::makeReadBuffers(), text, keys, wideNumbers, value);
        return value;
    }
    thread_local auto reused = detail::makeReadBuffers();
    detail::readInto(*reused, text, keys, wideNumbers, value);
    return value;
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
