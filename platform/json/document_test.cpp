/*
 * Holds Document to two promises: a read gives what parse() gives, whatever the tree held before,
 * and a read of the same shape keeps the memory of the last. The first is checked by comparing
 * values, the second by comparing addresses across reads. The last test covers trees moved or
 * copied out between reads.
 */
#include "platform/json/document.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::json {
namespace {

void upperFirst(std::string_view key, std::string& out) {
    // Assigning into the given string lets it keep its memory, which the address checks on a
    // reused tree rely on for renamed keys too.
    out.assign(key);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
}
// "a" and "A" meet after renaming, which collapses them.
constexpr KeyRewrite kUpperFirst{&upperFirst, false};

TEST(Document, EachReadGivesWhatParseGivesWhateverTheTreeHeldBefore) {
    // One document after another, each reading into what the one before left: containers
    // that grow, shrink, change kind, repeat keys, and a failure in between.
    const std::vector<std::string> texts = {
        R"({"a":1,"b":"a string longer than the short ones","c":[1,2,3]})",
        R"({"a":2,"b":"short","c":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18],"d":{"e":null}})",
        R"({"a":"now a string","b":[{"x":1}],"c":{"was":"an array"}})",
        R"({"a":1,"a":2,"b":3,"a":4})",
        R"({"a":1,"A":2,"b":{"c_d":[[{"e":1}]]}})",
        R"([1,"two",{"three":3},[4.5],true,null])",
        R"({"unterminated":[1,2)",
        R"({"a":1})",
        "\"invalid UTF-8 \xff\"",  // refused before any value is read
        R"("just a string that is long enough to live on the heap")",
        R"({})",
        R"({"a":1,"b":"a string longer than the short ones","c":[1,2,3]})",
        R"({"n":1e5,"m":9223372036854775808,"x":1.5})",
    };
    // The whole sequence runs once without renaming and once with it, each time on a fresh
    // document; the order of the texts matters, as each one meets the tree left by its
    // predecessor.
    for (const KeyRewrite* keys : {static_cast<const KeyRewrite*>(nullptr), &kUpperFirst}) {
        Document document;
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            Value expected;
            bool fails = false;
            // parse() decides what is expected, failure included, so the list needs no marks for
            // its malformed texts.
            try {
                expected = keys ? parse(text, *keys) : parse(text);
            } catch (const ParseError&) {
                fails = true;
            }
            if (fails) {
                EXPECT_THROW(keys ? document.read(text, *keys) : document.read(text), ParseError);
                // Half a tree must not survive a failure; the next text then starts from null.
                EXPECT_TRUE(document.root().isNull());
                continue;
            }
            EXPECT_EQ(keys ? document.read(text, *keys) : document.read(text), expected);
        }
    }
}

// The nodes and strings of one read are those of the next when the shape is the same: no
// string, member list or element list moves to new memory.
TEST(Document, ReadsOfOneShapeReuseTheTreeOfTheLast) {
    // Builds answers that differ only in the digits of n. The test passes 1 to 4, so the strings
    // keep their length and fit the memory of the first read.
    auto answer = [](int n) {
        const std::string s = std::to_string(n);
        return R"({"session_id":"5f0c2b9e7d1a4e6f8b3c0a9d2e4f6a8)" + s +
               R"(","user_card":[{"thame_id":"74C8C73B74005CB2BB1D2F78304F565)" + s +
               R"(","user_card_info":[)" + s + R"(,1,2]}],"coin":)" + s + "}";
    };
    Document document;
    const Object& first = document.read(answer(1), kUpperFirst).asObject();
    // Raw addresses from the first read, one for each kind of storage: the member list, strings at
    // two depths, and arrays at two depths. They are compared later, not dereferenced.
    const Member* members = &*first.begin();
    const char* session = first.find("Session_id")->asString().data();
    const Array& cards = first.find("User_card")->asArray();
    const Value* cardsData = cards.data();
    const char* thame = cards[0].asObject().find("Thame_id")->asString().data();
    const Value* info = cards[0].asObject().find("User_card_info")->asArray().data();

    for (int n = 2; n <= 4; ++n) {
        const Object& again = document.read(answer(n), kUpperFirst).asObject();
        // Equality with a fresh parse shows that the contents were replaced, so unchanged
        // addresses below cannot come from a read that did nothing.
        EXPECT_EQ(again, parse(answer(n), kUpperFirst).asObject());
        EXPECT_EQ(&*again.begin(), members);
        EXPECT_EQ(again.find("Session_id")->asString().data(), session);
        const Array& cardsAgain = again.find("User_card")->asArray();
        EXPECT_EQ(cardsAgain.data(), cardsData);
        EXPECT_EQ(cardsAgain[0].asObject().find("Thame_id")->asString().data(), thame);
        EXPECT_EQ(cardsAgain[0].asObject().find("User_card_info")->asArray().data(), info);
        EXPECT_EQ(again.find("Coin")->asInteger(), n);
    }
}

TEST(Document, AValueTakenOutIsTheCallersAndTheNextReadStillWorks) {
    Document document;
    const std::string text = R"({"list":[{"name":"a name that lives on the heap"}],"n":1})";
    document.read(text);
    // Moving out of root() leaves the document with whatever the move leaves behind, and the next
    // read has to cope with that.
    Value taken = std::move(document.root());
    Value copied = document.read(text);
    // Reads a different shape over the tree that was copied from; if the copy or the moved value
    // still shared memory with the document, the comparisons below would show it.
    document.read(R"({"other":true})");
    EXPECT_EQ(taken, parse(text));
    EXPECT_EQ(copied, parse(text));
    EXPECT_EQ(document.read(text), parse(text));
}

}  // namespace
}  // namespace platform::json
