/*
 * Checks which events a reactive dictionary announces and in what order, and that it can be read
 * like a map. EventLog merges the five event streams into one list of lines, so that the order
 * between streams can be compared too; a Recorder covers how a stream ends.
 */
#include "platform/rx/reactive_dictionary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/test_support.h"

namespace platform::rx {
namespace {

using testing::Recorder;

// Writes every event of the dictionary into one log, in order.
struct EventLog {
    std::vector<std::string> lines;
    // The callbacks capture this and their subscriptions are not kept for later disposal, so the
    // log must stay in place and outlive the dictionary's changes. The tests declare it before the
    // dictionary for that reason.
    void watch(const ReactiveDictionary<std::string, int>& d) {
        d.observeAdd().subscribe(
            [this](const auto& e) { add("add " + e.key + "=" + std::to_string(e.value)); });
        d.observeReplace().subscribe([this](const auto& e) {
            add("replace " + e.key + " " + std::to_string(e.oldValue) + "->" +
                std::to_string(e.newValue));
        });
        d.observeRemove().subscribe(
            [this](const auto& e) { add("remove " + e.key + "=" + std::to_string(e.value)); });
        d.observeReset().subscribe([this](Unit) { add("reset"); });
        d.observeCountChanged().subscribe(
            [this](std::size_t n) { add("count " + std::to_string(n)); });
    }
    void add(std::string line) { lines.push_back(std::move(line)); }
};

TEST(RxReactiveDictionary, AnnouncesEachKindOfChange) {
    EventLog log;
    ReactiveDictionary<std::string, int> d;
    log.watch(d);
    d.add("a", 1);
    d.set("a", 2);
    d.set("a", 2);  // a replace even when equal
    d.set("b", 3);  // absent: an add
    EXPECT_TRUE(d.remove("a"));
    EXPECT_FALSE(d.remove("zz"));
    d.clear();
    // Clearing an empty dictionary still announces a reset, but no count, since the count was 0
    // before. That is why the expected list ends with a lone "reset".
    d.clear();
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "add a=1", "count 1", "replace a 1->2", "replace a 2->2", "add b=3",
                             "count 2", "remove a=2", "count 1", "reset", "count 0", "reset"}));
    EXPECT_EQ(d.count(), 0u);
}

TEST(RxReactiveDictionary, ADuplicateAddIsAnErrorAndChangesNothing) {
    EventLog log;
    ReactiveDictionary<std::string, int> d;
    d.add("a", 1);
    // Watching starts after the first add, so any line in the log could only come from the
    // rejected one.
    log.watch(d);
    EXPECT_THROW(d.add("a", 5), DuplicateKeyException);
    EXPECT_EQ(d.at("a"), 1);
    EXPECT_EQ(d.count(), 1u);
    EXPECT_TRUE(log.lines.empty());
}

TEST(RxReactiveDictionary, ReadsLikeAMap) {
    ReactiveDictionary<std::string, int> d;
    d.add("b", 2);
    d.add("a", 1);
    const ReadOnlyReactiveDictionary<std::string, int>& view = d;
    int v = 0;
    EXPECT_TRUE(view.tryGetValue("a", v));
    EXPECT_EQ(v, 1);
    // A miss returns false and leaves v as it was.
    EXPECT_FALSE(view.tryGetValue("c", v));
    EXPECT_EQ(view.find("c"), nullptr);
    EXPECT_TRUE(view.containsKey("b"));
    EXPECT_THROW(view.at("c"), std::out_of_range);
    // "b" was added first; the order of the items follows the keys, not the insertions.
    EXPECT_EQ(view.items().begin()->first, "a");
}

TEST(RxReactiveDictionary, DisposingCompletesTheEventStreams) {
    ReactiveDictionary<std::string, int> d;
    Recorder<DictionaryAddEvent<std::string, int>> adds;
    adds.subscribeTo(d.observeAdd());
    d.dispose();
    d.add("a", 1);  // kept, not announced
    EXPECT_EQ(adds.end(), "completed");
    EXPECT_TRUE(adds.values.empty());
    EXPECT_EQ(d.count(), 1u);
}

}  // namespace
}  // namespace platform::rx
