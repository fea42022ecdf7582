#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

TEST(EventTest, StartsWithADoNothingHandler) {
    Event<int> e;
    EXPECT_EQ(e.HandlerCount(), 1u);
    e.Raise(3);  // nothing to meet, nothing happens
    e.Clear();
    EXPECT_EQ(e.HandlerCount(), 1u);
}

TEST(EventTest, HandlersRunInOrderAndUnsubscribeByToken) {
    Event<int, bool> e;
    std::vector<int> seen;
    EventToken a = e.Subscribe([&](int v, bool) { seen.push_back(v); });
    e.Subscribe([&](int v, bool b) { seen.push_back(b ? v * 10 : -v); });
    e.Raise(2, true);
    e.Unsubscribe(a);
    e.Raise(3, false);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, -3}));
    e.Unsubscribe(a);  // twice is harmless
    e.Unsubscribe(0);  // the do-nothing handler cannot be removed
    EXPECT_EQ(e.HandlerCount(), 2u);
}

TEST(EventTest, UnsubscribingDuringARaiseIsSafe) {
    Event<> e;
    std::vector<char> seen;
    EventToken a = 0, b = 0, c = 0;
    a = e.Subscribe([&] {
        seen.push_back('a');
        e.Unsubscribe(a);  // itself
        e.Unsubscribe(b);  // one not yet run this raise
    });
    b = e.Subscribe([&] { seen.push_back('b'); });
    c = e.Subscribe([&] {
        seen.push_back('c');
        e.Subscribe([&] { seen.push_back('n'); });  // first runs next raise
    });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'c'}));
    seen.clear();
    e.Unsubscribe(c);
    e.Raise();
    EXPECT_EQ(seen, (std::vector<char>{'n'}));
}

TEST(EventTest, ARaiseInsideARaiseKeepsHandlersValid) {
    Event<int> e;
    std::vector<int> seen;
    EventToken t = 0;
    t = e.Subscribe([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            for (int i = 0; i < 50; ++i) e.Subscribe([](int) {});  // may move storage
            e.Raise(1);
            e.Unsubscribe(t);
        }
    });
    e.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.HandlerCount(), 51u);
}
