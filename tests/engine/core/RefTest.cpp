/*
 * Checks that a Ref stops giving out its object as soon as that object is marked destroyed or its
 * lifetime ends, for copies and converted references too.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {
struct Thing : Object {
    int value = 7;
    void Kill() { MarkDestroyed(); }
};
struct Special : Thing {};
}  // namespace

TEST(RefTest, ReadsNoneOnceTheObjectIsDestroyedOrMarked) {
    auto thing = std::make_unique<Thing>();
    Ref<Thing> ref = thing.get();
    Ref<Thing> copy = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->value, 7);
    thing->Kill();  // destroyed but not yet freed
    EXPECT_FALSE(ref);
    EXPECT_EQ(copy.Get(), nullptr);
    thing.reset();
    EXPECT_TRUE(ref == nullptr);
}

TEST(RefTest, FreedObjectReadsNoneAndConversions) {
    Ref<Thing> base;
    EXPECT_FALSE(base);
    {
        // The object dies with this block while base lives on, so base must notice by itself.
        Special s;
        Ref<Special> special = &s;
        base = special;
        EXPECT_EQ(base.Get(), &s);
        EXPECT_TRUE(base == special.Get());
    }
    EXPECT_FALSE(base);
    Ref<Thing> none = nullptr;
    EXPECT_TRUE(none == base);  // both none
}
