#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"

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

namespace {
// A subscriber whose life the test controls.
class Listener : public Object {
public:
    void Kill() { MarkDestroyed(); }
};
}  // namespace

// A handler capturing its subscriber must not outlive it: once the owner is
// destroyed (even before it is freed) the handler is gone, raised or not.
TEST(EventTest, OwnedHandlersGoWithTheirOwner) {
    Event<int> e;
    std::vector<int> seen;
    auto owner = std::make_unique<Listener>();
    Listener stays;
    e.Subscribe(*owner, [&](int v) { seen.push_back(v); });
    const EventToken other = e.Subscribe(stays, [&](int v) { seen.push_back(-v); });
    e.Raise(1);
    EXPECT_EQ(e.HandlerCount(), 3u);

    owner->Kill();  // destroyed: freed later
    EXPECT_EQ(e.HandlerCount(), 2u);
    e.Raise(2);
    owner.reset();
    e.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1, -1, -2, -3}));

    // An owner destroyed by a handler of the same raise is skipped at once.
    auto late = std::make_unique<Listener>();
    e.Subscribe(stays, [&](int) { late->Kill(); });
    e.Subscribe(*late, [&](int v) { seen.push_back(v * 100); });
    seen.clear();
    e.Raise(4);
    EXPECT_EQ(seen, (std::vector<int>{-4}));
    e.Unsubscribe(other);
    EXPECT_EQ(e.HandlerCount(), 2u);
}
