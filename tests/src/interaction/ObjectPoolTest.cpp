// The pool of reusable scene objects behind the chain's link lines.
#include "src/interaction/ObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

using namespace Engine;
using Pooling::ObjectPool;

namespace {

// A pooled member that counts the times it was told it is back.
class Member : public Component, public Pooling::IResetable {
public:
    int resets = 0;
    // Counted rather than flagged, so a test can tell exactly one call on the way back in from
    // several.
    void Reset() override { ++resets; }
};

// Each test gets its own scene, and made goes up on every template call, so a test can tell a
// newly built member from a reused one.
class ObjectPoolTest : public ::testing::Test {
protected:
    Template<Member> MakeTemplate() {
        // The template captures the fixture by this, so a pool built from it must not create
        // members after the fixture is gone. The tests keep their pools local.
        return Template<Member>([this](Scene& s, GameObject* parent) {
            ++made;
            return s.CreateObject("Member", parent).AddComponent<Member>();
        });
    }
    Scene scene;
    // Initialised from scene, so it has to stay declared after it.
    GameObject& parent = scene.CreateObject("Parent");
    int made = 0;
};

TEST_F(ObjectPoolTest, MembersWaitInactiveUnderTheParentAndGoOutOldestFirst) {
    ObjectPool<Member> pool(MakeTemplate(), 2, &parent.GetTransform());
    EXPECT_EQ(pool.Capacity(), 2);
    EXPECT_EQ(pool.InactiveCount(), 2);
    ASSERT_EQ(parent.ChildCount(), 2);
    // Child 0 is the member created first, which makes it the one the first Pop must return.
    Member* oldest = parent.GetTransform().GetChild(0)->GetGameObject().GetComponent<Member>();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(parent.GetTransform().GetChild(i)->GetGameObject().ActiveSelf());

    Member* out = pool.Pop();
    EXPECT_EQ(out, oldest);
    EXPECT_TRUE(out->GetGameObject().ActiveSelf());
    EXPECT_EQ(out->GetTransform().Parent(), &parent.GetTransform());  // Pop does not re-parent
    Member* quiet = pool.Pop(false);
    EXPECT_FALSE(quiet->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.InactiveCount(), 0);

    // Empty: Pop grows by exactly one.
    Member* grown = pool.Pop();
    // Two members built by the constructor plus one for the Pop on the empty pool.
    EXPECT_EQ(made, 3);
    EXPECT_EQ(pool.Capacity(), 3);
    EXPECT_NE(grown, out);

    // Back in: re-parented without keeping the world position, inactive, reset.
    GameObject& elsewhere = scene.CreateObject("Elsewhere");
    out->GetTransform().SetParent(&elsewhere.GetTransform());
    out->GetTransform().SetLocalPosition({5, 6, 0});
    // Only the difference is checked below, so resets made before this point do not matter.
    const int resetsBefore = out->resets;
    pool.Push(out);
    EXPECT_EQ(out->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(out->GetTransform().LocalPosition(), Vec3(5, 6, 0));
    EXPECT_FALSE(out->GetGameObject().ActiveSelf());
    EXPECT_EQ(out->resets, resetsBefore + 1);

    // The other two members are still out here, one inactive and one active; PushAll takes back
    // both, so all three are idle.
    pool.PushAll();
    EXPECT_EQ(pool.InactiveCount(), pool.Capacity());
}

TEST_F(ObjectPoolTest, PushAdoptsStrangersAndIgnoresTheMissing) {
    ObjectPool<Member> pool(MakeTemplate(), 0, &parent.GetTransform());
    Member* stranger = scene.CreateObject("Stranger").AddComponent<Member>();
    pool.Push(stranger);
    EXPECT_EQ(pool.Capacity(), 1);
    EXPECT_EQ(pool.Pop(), stranger);

    pool.Push(static_cast<Member*>(nullptr));
    Member* gone = scene.CreateObject("Gone").AddComponent<Member>();
    scene.Destroy(&gone->GetGameObject());
    pool.Push(gone);
    EXPECT_EQ(pool.Capacity(), 1);
    // The stranger went out through Pop above, so the vector overload returns a member already
    // owned: one idle, with capacity unchanged.
    pool.Push(std::vector<Member*>{stranger});
    EXPECT_EQ(pool.InactiveCount(), 1);
}

TEST_F(ObjectPoolTest, ShrinkingRemovesIdleMembersFirstAndAlwaysEnds) {
    struct Case {
        const char* what;
        int capacity;
        int owned;  // after the shrink
    };
    // Each case starts with three owned: one handed out, one idle and alive, one idle but
    // destroyed. Going to one drops both idle members and keeps the one handed out; going to zero
    // or below takes that one too.
    const Case cases[] = {{"to one", 1, 1}, {"to none", 0, 0}, {"negative is none", -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectPool<Member> pool(MakeTemplate(), 3, &parent.GetTransform());
        Member* handedOut = pool.Pop();
        // One idle member is destroyed behind the pool's back: shrinking must
        // still end, and Pop must skip it.
        Member* idle = parent.GetTransform()
                           .GetChild(parent.ChildCount() - 1)
                           ->GetGameObject()
                           .GetComponent<Member>();
        // The last child is the newest of this pool's three, while Pop took the oldest, so this
        // one is idle whatever earlier cases left under the parent.
        scene.Destroy(&idle->GetGameObject());
        EXPECT_EQ(pool.Capacity(), 3);  // it still counts until the pool shrinks
        pool.SetCapacity(c.capacity);
        EXPECT_EQ(pool.Capacity(), c.owned);
        if (c.owned == 1) {
            EXPECT_TRUE(handedOut->IsAlive());  // idle members went first
            EXPECT_EQ(pool.InactiveCount(), 0);
        } else {
            EXPECT_FALSE(handedOut->IsAlive());
        }
        scene.Frame(0);
    }
}

TEST_F(ObjectPoolTest, PopSkipsAnIdleMemberDestroyedElsewhere) {
    ObjectPool<Member> pool(MakeTemplate(), 2, &parent.GetTransform());
    Member* first = parent.GetTransform().GetChild(0)->GetGameObject().GetComponent<Member>();
    Member* second = parent.GetTransform().GetChild(1)->GetGameObject().GetComponent<Member>();
    scene.Destroy(&first->GetGameObject());
    // With a live member at the front, Pop(false) would hand it out inactive, as the first test
    // shows.
    Member* out = pool.Pop(false);
    EXPECT_EQ(out, second);
    EXPECT_TRUE(out->GetGameObject().ActiveSelf());  // the skip hands out an enabled one
}

TEST_F(ObjectPoolTest, DoCreateObjectMakesOneMemberAFrame) {
    ObjectPool<Member> pool(MakeTemplate(), 0, &parent.GetTransform());
    Component& owner = *scene.CreateObject("Owner").AddComponent<Member>();
    pool.DoCreateObject(owner, 3);
    EXPECT_EQ(pool.Capacity(), 1);  // the first at once
    scene.Frame(0.016f);
    EXPECT_EQ(pool.Capacity(), 2);
    scene.Frame(0.016f);
    // Capacity goes 1, 2, 3 over the first two frames; this extra frame shows that creation stops
    // at the requested count.
    scene.Frame(0.016f);
    EXPECT_EQ(pool.Capacity(), 3);
    pool.Clear();
    EXPECT_EQ(pool.Capacity(), 0);
}

}  // namespace
