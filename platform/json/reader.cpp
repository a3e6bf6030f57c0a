#include "platform/json/reader.h"

#include <string>
#include <type_traits>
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

// Per-depth buffers reused from one container to the next, so that each array and object
// is allocated once at its final size instead of growing member by member.
struct Scratch {
    std::vector<std::vector<Member>> members;
    std::vector<Array> elements;
};

class Reader {
  public:
    Reader(Scratch& scratch, std::string_view text) : scratch_(scratch), trimmedText_(text) {
        while (!trimmedText_.empty() && isBlank(trimmedText_.front()))
            trimmedText_.remove_prefix(1);
        trimmedText_ = trimTrailingBlanks(trimmedText_);
    }

    // Whether the reader has already made sure that nothing follows the root value.
    bool rootChecked() const { return rootChecked_; }

    // Source is od::document (the top level) or od::value; both offer the same readers.
    template <class Source>
    Value read(Source& source, std::size_t depth) {
        switch (take(source.type())) {
            case od::json_type::object:
                return readObject(take(source.get_object()), depth + 1);
            case od::json_type::array:
                return readArray(take(source.get_array()), depth + 1);
            case od::json_type::string:
                return Value(std::string(take(source.get_string())));
            case od::json_type::number:
                return readNumber(source);
            case od::json_type::boolean:
                return Value(take(source.get_bool()));
            case od::json_type::null:
                if (!take(source.is_null())) fail("invalid literal");
                return Value();
        }
        fail("unknown value type");
    }

  private:
    template <class Source>
    Value readNumber(Source& source) {
        const std::string_view token = trimTrailingBlanks(rawToken(source));
        od::number number;
        if (auto error = source.get_number().get(number)) {
            // Valid JSON that fits no number type of the reader reads as 0.
            if (error != simdjson::NUMBER_ERROR || !isJsonNumber(token)) fail(error);
            if constexpr (std::is_same_v<Source, od::document>) {
                // A failed root number is not consumed, so check here that nothing follows.
                if (trimmedText_ != token) fail("trailing content");
                rootChecked_ = true;
            }
            return Value(std::int64_t{0});
        }
        if (token.find('.') != std::string_view::npos) return Value(number.as_double());
        if (number.is_int64()) return Value(number.get_int64());
        return Value(std::int64_t{0});  // an exponent, or an integer beyond 64 bits signed
    }

    Value readObject(od::object object, std::size_t depth) {
        if (depth > kMaxDepth) fail("nesting too deep");
        for (auto fieldResult : object) {
            od::field field = take(std::move(fieldResult));
            std::string key(take(field.unescaped_key()));
            od::value value = field.value();
            Value read = this->read(value, depth);
            pending(depth).push_back(Member{std::move(key), std::move(read)});
        }
        auto& members = pending(depth);
        std::vector<Member> exact(std::make_move_iterator(members.begin()),
                                  std::make_move_iterator(members.end()));
        members.clear();
        return Value(Object(std::move(exact)));
    }

    Value readArray(od::array array, std::size_t depth) {
        if (depth > kMaxDepth) fail("nesting too deep");
        for (auto elementResult : array) {
            od::value element = take(std::move(elementResult));
            Value read = this->read(element, depth);
            pendingElements(depth).push_back(std::move(read));
        }
        auto& elements = pendingElements(depth);
        Array exact(std::make_move_iterator(elements.begin()),
                    std::make_move_iterator(elements.end()));
        elements.clear();
        return Value(std::move(exact));
    }

    // Fetched anew after every child read: reading a child may grow the list of buffers.
    std::vector<Member>& pending(std::size_t depth) {
        if (scratch_.members.size() <= depth) scratch_.members.resize(depth + 1);
        return scratch_.members[depth];
    }
    Array& pendingElements(std::size_t depth) {
        if (scratch_.elements.size() <= depth) scratch_.elements.resize(depth + 1);
        return scratch_.elements[depth];
    }

    Scratch& scratch_;
    std::string_view trimmedText_;
    bool rootChecked_ = false;
};

// What one read needs besides the text: the parser, a padded copy of the text, and scratch.
struct Buffers {
    od::parser parser;
    std::string padded;
    Scratch scratch;
};

Value parseWith(Buffers& buffers, std::string_view text) {
    buffers.padded.assign(text);
    buffers.padded.append(simdjson::SIMDJSON_PADDING, '\0');
    const simdjson::padded_string_view input(buffers.padded.data(), text.size(),
                                             buffers.padded.size());

    od::document document = take(buffers.parser.iterate(input));
    Reader reader(buffers.scratch, text);
    Value value;
    try {
        value = reader.read(document, 0);
    } catch (...) {
        // A failed read may leave values at any depth behind.
        for (auto& m : buffers.scratch.members)
            m.clear();
        for (auto& e : buffers.scratch.elements)
            e.clear();
        throw;
    }
    // Anything but blanks after the value makes the document malformed.
    const char* rest = nullptr;
    if (!reader.rootChecked() && document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        fail("trailing content");
    return value;
}

}  // namespace

Value parse(std::string_view text) {
    // RFC 8259 lets a reader ignore a byte order mark, and some servers send one.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    // Answers are small: their buffers are kept for the next read on this thread. A large
    // document gets buffers of its own, so that its memory goes with it.
    constexpr std::size_t kReusedBuffersLimit = 64 * 1024;
    if (text.size() > kReusedBuffersLimit) {
        Buffers own;
        return parseWith(own, text);
    }
    thread_local Buffers reused;
    return parseWith(reused, text);
}

}  // namespace platform::json
