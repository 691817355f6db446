/*
 * Checks the order in which an event calls its listeners and what happens when the list changes
 * while it is being called. Listeners write to a shared log, and after each Invoke the log is
 * compared with the exact sequence expected, which shows wrong order, skipped calls and double
 * calls alike. The later tests add, remove and invoke from inside a listener, then copy and move
 * the event itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Event.h"

using namespace engine;

namespace {

// Listeners that log their name, so order and skips are visible in one vector.
struct UIEventTest : ::testing::Test {
    Event<int> event;
    std::vector<std::string> log;

    // Logs the name with the argument, such as "a:7", and returns the id needed to remove the
    // listener.
    ListenerId Add(std::string name) {
        return event.AddListener([this, name](int v) { log.push_back(name + ":" + std::to_string(v)); });
    }
};

TEST_F(UIEventTest, ListenersRunInOrderAddedWithTheSameArgument) {
    Add("a");
    const ListenerId b = Add("b");
    Add("c");
    event.Invoke(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "c:7"}));

    log.clear();
    EXPECT_TRUE(event.RemoveListener(b));
    EXPECT_FALSE(event.RemoveListener(b)) << "an id removes once";
    // Zero is not an id that any listener here holds, so the tests can use it for "none yet".
    EXPECT_FALSE(event.RemoveListener(0));
    Add("d");
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:1", "d:1"}));
}

TEST_F(UIEventTest, IdsAreNotReusedAfterRemoval) {
    const ListenerId a = Add("a");
    event.RemoveListener(a);
    const ListenerId b = Add("b");
    EXPECT_NE(a, b);
    EXPECT_FALSE(event.RemoveListener(a)) << "a stale id must not remove the newer listener";
    event.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"b:0"}));
}

// What the middle listener removes while the event runs; who is called in that run and the next.
struct RemoveCase {
    const char* name;
    // Found by GoogleTest when it prints a parameter, so failures show the case name and not raw
    // bytes.
    friend void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }
    enum What { Self, Later, Earlier, All } what;
    std::vector<std::string> firstRun;
    std::vector<std::string> secondRun;
};

class UIEventRemoveDuringInvoke : public UIEventTest, public ::testing::WithParamInterface<RemoveCase> {};

// A listener removed before its turn must not run any more, even in the Invoke under way. In
// "Later" d is missing from the first run already; in "Earlier" a has had its turn, so it is
// missing only from the second.
TEST_P(UIEventRemoveDuringInvoke, TakesEffectAtOnce) {
    const RemoveCase& c = GetParam();
    // Captured by reference, because b's own id is known only after AddListener returns and d is
    // added later still.
    ListenerId a = 0, b = 0, d = 0;
    bool removed = false;
    a = Add("a");
    b = event.AddListener([&](int) {
        log.push_back("b");
        // Makes the removal happen once, so the second run shows only its lasting effect.
        if (removed) return;
        removed = true;
        switch (c.what) {
            case RemoveCase::Self: event.RemoveListener(b); break;
            case RemoveCase::Later: event.RemoveListener(d); break;
            case RemoveCase::Earlier: event.RemoveListener(a); break;
            case RemoveCase::All: event.RemoveAllListeners(); break;
        }
    });
    d = Add("d");
    event.Invoke(0);
    EXPECT_EQ(log, c.firstRun);
    log.clear();
    event.Invoke(0);
    EXPECT_EQ(log, c.secondRun);
}

INSTANTIATE_TEST_SUITE_P(
    UI, UIEventRemoveDuringInvoke,
    ::testing::Values(RemoveCase{"Self", RemoveCase::Self, {"a:0", "b", "d:0"}, {"a:0", "d:0"}},
                      RemoveCase{"Later", RemoveCase::Later, {"a:0", "b"}, {"a:0", "b"}},
                      RemoveCase{"Earlier", RemoveCase::Earlier, {"a:0", "b", "d:0"}, {"b", "d:0"}},
                      RemoveCase{"All", RemoveCase::All, {"a:0", "b"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIEventTest, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    bool added = false;
    Add("a");
    event.AddListener([&](int) {
        log.push_back("b");
        // Without this, the second run would add 32 more.
        if (added) return;
        added = true;
        // Enough new listeners to make the storage move while this one is running.
        for (int i = 0; i < 32; ++i) event.AddListener([&](int) { log.push_back("new"); });
    });
    Add("c");
    event.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "b", "c:0"}));
    log.clear();
    event.Invoke(0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "new"), 32);
    EXPECT_EQ(log.back(), "new") << "new listeners run after the old ones";
}

TEST_F(UIEventTest, ReentrantInvokeRunsNestedListenersOnceEach) {
    int depth = 0;
    Add("a");
    event.AddListener([&](int v) {
        // The depth is not lowered again, so only the first call starts a nested run. The order is
        // a:0, then a:1 and c:1 from the nested run, after which c is removed and the outer run
        // passes over it.
        if (depth++ == 0) event.Invoke(v + 1);
    });
    const ListenerId c = Add("c");
    // The nested run removes c: the outer run must not call it afterwards.
    event.AddListener([&](int v) {
        if (v == 1) event.RemoveListener(c);
    });
    event.Invoke(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:1", "c:1"}));
}

TEST_F(UIEventTest, CopyStartsEmptyButAMoveKeepsTheListeners) {
    Add("a");
    Event<int> copy(event);
    copy.Invoke(3);
    EXPECT_TRUE(log.empty()) << "a copied widget must not call the original's listeners";

    // A container of events that grows must not lose what was added to them.
    std::vector<Event<int>> events;
    events.emplace_back().AddListener([&](int v) { log.push_back("first:" + std::to_string(v)); });
    // When a vector grows, it copies elements whose move constructor may throw, and a copied event
    // starts empty. The listener survives only if moving an event is declared not to throw.
    for (int i = 0; i < 8; ++i) events.emplace_back();
    events.front().Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1"}));
}

}  // namespace
