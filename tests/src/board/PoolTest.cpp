/*
 * Checks how the pool hands out units: an idle one of the wanted kind if there is one, otherwise a
 * clone of the first fitting template, otherwise null with a warning. Test units write each Off
 * and Reset into the fixture's journal, so both the calls and their order can be compared. Units
 * enter the pool through Add, which switches them off, and leave through Get, which resets them.
 * Reused units take the requested scale when a parent is given, while clones keep their own.
 */
#include "src/board/Pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

using namespace Engine;

namespace {

// A pooled unit that logs what the pool does to it.
class Unit : public Component, public IPoolable {
public:
    UnitType type = UnitType::Cell;
    // Null until Recipe sets it; a unit without a journal simply logs nothing.
    std::vector<std::string>* journal = nullptr;

    UnitType Type() const override { return type; }
    // The Engine:: prefix is needed because this method's own name hides the type inside the
    // class.
    Engine::Transform* Transform() const override { return &GetTransform(); }
    void Off() override { Note("off"); }
    void Reset() override { Note("reset"); }

private:
    void Note(const char* what) {
        // Entries read like "a off": the object's name, then the call.
        if (journal) journal->push_back(GetGameObject().Name() + " " + what);
    }
};

// Not a pooled unit at all.
class Plain : public Component {};

class UnitPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        pool = scene().CreateObject("Pool", nullptr, true).AddComponent<Pool>();
        board = &scene().CreateObject("Board");
        other = &scene().CreateObject("Other");
    }

    // Builds a template whose units report to this fixture's journal. The scale of (3, 3, 1)
    // matches none of the scales the tests request, so a check can tell a kept scale from an
    // applied one. The lambda stores only the name pointer, so the name must outlive the template;
    // string literals do.
    Template<Unit> Recipe(const char* name, UnitType type) {
        return Template<Unit>([this, name, type](Scene& s, GameObject* parent) {
            GameObject& o = s.CreateObject(name, parent);
            o.GetTransform().SetLocalScale({3, 3, 1});
            auto* u = o.AddComponent<Unit>();
            u->type = type;
            u->journal = &journal;
            return u;
        });
    }
    // Makes a unit without going through the pool, so the journal stays empty until the pool
    // itself touches it.
    Unit* Live(const char* name, UnitType type, GameObject* parent) {
        Unit* u = Recipe(name, type).Instantiate(parent);
        return u;
    }

    Scene& scene() { return harness.GetScene(); }

    Harness harness;
    Pool* pool = nullptr;
    GameObject* board = nullptr;
    GameObject* other = nullptr;
    std::vector<std::string> journal;
};

TEST_F(UnitPoolTest, WithNothingHandedBackEveryGetClonesTheTemplate) {
    pool->IPullableTemplates = {
        UnitTemplate::Of<Unit>(UnitType::Cell, Recipe("Clone", UnitType::Cell))};
    Unit* a = pool->Get<Unit>(UnitType::Cell, {2, 2, 2}, &board->GetTransform());
    Unit* b = pool->Get<Unit>(UnitType::Cell, {2, 2, 2}, &board->GetTransform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (Unit* u : {a, b}) {
        EXPECT_EQ(u->GetGameObject().Parent(), board);
        // Local values kept; the requested scale is the caller's job here.
        EXPECT_EQ(u->GetTransform().LocalScale(), Vec3(3, 3, 1));
    }
    // Fresh clones are reset just like reused units, and are never switched off first.
    EXPECT_EQ(journal, (std::vector<std::string>{"Clone reset", "Clone reset"}));
}

TEST_F(UnitPoolTest, IdleUnitsComeBackOldestFirst) {
    Unit* a = Live("a", UnitType::Cell, other);
    Unit* b = Live("b", UnitType::Cell, other);
    a->GetTransform().SetLocalPosition({5, 6, 0});
    pool->Add(a);
    pool->Add(b);
    EXPECT_EQ(journal, (std::vector<std::string>{"a off", "b off"}));
    journal.clear();

    // The first unit added is the first returned. Reused units take the requested scale, here 2 in
    // place of 3, unlike clones.
    EXPECT_EQ(pool->Get<Unit>(UnitType::Cell, {2, 2, 2}, &board->GetTransform()), a);
    EXPECT_EQ(pool->Get<Unit>(UnitType::Cell, {0.5f, 0.5f, 1}, &board->GetTransform()), b);
    EXPECT_EQ(journal, (std::vector<std::string>{"a reset", "b reset"}));
    EXPECT_EQ(a->GetGameObject().Parent(), board);
    EXPECT_EQ(b->GetGameObject().Parent(), board);
    EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(5, 6, 0)) << "local position kept, not world";
    // Both lists drained: with no template the next request finds nothing.
    LogCapture log;
    EXPECT_EQ(pool->Get<Unit>(UnitType::Cell, {1, 1, 1}), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "prefab not found"));
}

TEST_F(UnitPoolTest, KindsKeepSeparateLists) {
    Unit* cell = Live("cell", UnitType::Cell, other);
    Unit* word = Live("word", UnitType::WordCell, other);
    pool->Add(cell);
    pool->Add(word);
    // Asked for in the opposite order to adding: a single shared queue would offer the cell first.
    EXPECT_EQ(pool->Get<Unit>(UnitType::WordCell, {1, 1, 1}), word);
    EXPECT_EQ(pool->Get<Unit>(UnitType::Cell, {1, 1, 1}), cell);
    // A kind's list stays in place once emptied, so two are still there.
    EXPECT_EQ(pool->pullableLists.size(), 2u);
}

TEST_F(UnitPoolTest, WithoutAParentAUnitStaysWhereItIs) {
    pool->IPullableTemplates = {
        UnitTemplate::Of<Unit>(UnitType::Cell, Recipe("Clone", UnitType::Cell))};
    Unit* idle = Live("idle", UnitType::Cell, other);
    pool->Add(idle);
    // Without a parent the requested scale is ignored too: the unit keeps 3, although 2 was asked
    // for. Its old parent also shows that Add does not move it.
    EXPECT_EQ(pool->Get<Unit>(UnitType::Cell, {2, 2, 2}), idle);
    EXPECT_EQ(idle->GetGameObject().Parent(), other);
    EXPECT_EQ(idle->GetTransform().LocalScale(), Vec3(3, 3, 1));
    // The only idle unit is already out, so this request has to clone.
    Unit* clone = pool->Get<Unit>(UnitType::Cell, {2, 2, 2});
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetGameObject().Parent(), nullptr) << "a clone stays at the scene root";
}

TEST_F(UnitPoolTest, TheFirstMatchingTemplateIsCloned) {
    // Each entry rules out one shortcut: Plain has the right kind but is not poolable, Word is
    // poolable but of another kind, and Second fits but comes after First.
    pool->IPullableTemplates = {
        UnitTemplate::Of<Plain>(UnitType::Cell, Template<Plain>([](Scene& s, GameObject* p) {
                                    return s.CreateObject("Plain", p).AddComponent<Plain>();
                                })),
        UnitTemplate::Of<Unit>(UnitType::WordCell, Recipe("Word", UnitType::WordCell)),
        UnitTemplate::Of<Unit>(UnitType::Cell, Recipe("First", UnitType::Cell)),
        UnitTemplate::Of<Unit>(UnitType::Cell, Recipe("Second", UnitType::Cell)),
    };
    Unit* u = pool->Get<Unit>(UnitType::Cell, {1, 1, 1}, &board->GetTransform());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetGameObject().Name(), "First");
    EXPECT_TRUE(scene().FindObjectsOfType<Plain>().empty())
        << "a template that is no unit is never cloned";
}

TEST_F(UnitPoolTest, AKindWithoutATemplateWarnsAndGivesNone) {
    pool->IPullableTemplates = {
        UnitTemplate::Of<Unit>(UnitType::Cell, Recipe("Cell", UnitType::Cell))};
    LogCapture log;
    EXPECT_EQ(pool->Get<Unit>(UnitType::ReverseCell, {1, 1, 1}, &board->GetTransform()), nullptr);
    // One failed request gives exactly one warning, and the check below shows that no half-made
    // object is left under the board.
    EXPECT_EQ(log.Count("prefab not found"), 1);
    EXPECT_EQ(board->ChildCount(), 0);
}

TEST_F(UnitPoolTest, AnIdleUnitDestroyedMeanwhileIsSkipped) {
    pool->IPullableTemplates = {
        UnitTemplate::Of<Unit>(UnitType::Cell, Recipe("Clone", UnitType::Cell))};
    Unit* gone = Live("gone", UnitType::Cell, other);
    Unit* kept = Live("kept", UnitType::Cell, other);
    pool->Add(gone);
    pool->Add(kept);
    // The destroyed unit is the older one, at the head of the list, so Get meets the dead entry
    // first and must pass over it to reach the living one.
    scene().Destroy(&gone->GetGameObject());
    EXPECT_EQ(pool->Get<Unit>(UnitType::Cell, {1, 1, 1}), kept);
    // The list is now used up. Getting a clone shows that the dead entry is not offered later
    // either.
    Unit* next = pool->Get<Unit>(UnitType::Cell, {1, 1, 1});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetGameObject().Name(), "Clone");
}

}  // namespace
