/*
 * Builds cells and tiles in code, so that a unit test can put single units together and drive them
 * without a level. SetUp makes the scene nodes and fills the pool with recipes that end in
 * BuildCell, while the tile template ends in BuildTile. NewCell and NewTile then go through the
 * game's own InstantiateCell and InstantiateLetter, so tests get units set up the way the game
 * does it. The list of cells and the default tween manager outlive a single test, which is why
 * both are cleared before and after each one.
 */
#pragma once
// A tiny board for the unit tests: a canvas with one row, an answer pool
// node, the unit pool with one template of each cell kind, and a tile
// template with outlines, picture holder, drag return place and an animator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/Pool.h"
#include "src/board/WordCell.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/interaction/DragAndDrop.h"

namespace BoardTest {

// The two highlights differ from each other, so a label's colour tells whether its cell judged the
// tile right.
inline const Engine::Color kCorrect{0, 0.6f, 0, 1};
inline const Engine::Color kDefault{0.2f, 0.2f, 0.2f, 1};
// Off the origin on purpose of comparison: a tile that was merely reparented and left at zero
// would not pass for one placed at the holder.
inline const Engine::Vec2 kHolder{0, 12};
// The tile's error animation: snaps to 1.3 and shrinks back.
inline constexpr int kOnRed = 1;
// Differs from the resting scale of 1, so reading a tile's scale right after a wrong verdict shows
// that the animation began, with no frame stepped.
inline const Engine::Vec3 kRedStartScale{1.3f, 1.3f, 1};

// Makes a cell of class C with the given type. The holder marks where a placed tile lands, and the
// hint image exists for each kind.
template <typename C>
C* BuildCell(Engine::Scene& scene, Engine::GameObject* parent, UnitType type, bool withLabel,
             const char* name) {
    Engine::GameObject& o = scene.CreateObject(name, parent);
    o.GetRectTransform()->SetSizeDelta({120, 120});
    C* cell = o.AddComponent<C>();
    cell->type = type;
    cell->CorrectHighlight = kCorrect;
    cell->DefaultHighlight = kDefault;
    Engine::GameObject& holder = scene.CreateObject("Holder", &o);
    holder.GetRectTransform()->SetAnchoredPosition(kHolder);
    cell->_letterHolder = holder.GetRectTransform();
    Engine::GameObject& hint = scene.CreateObject("Hint", &o);
    cell->_emojiHolder = hint.AddComponent<Engine::Image>();
    // Without a label _letterLabel stays unset, which is how the ReverseCell recipe uses it. Code
    // that touches the label has to cope with that.
    if (withLabel) {
        Engine::GameObject& label = scene.CreateObject("Label", &o);
        cell->_letterLabel = label.AddComponent<Engine::Text>();
    }
    return cell;
}

inline TAVU::Animations::TweenAppendSequence::Animations ScaleTo(Engine::Vec3 to, float duration) {
    TAVU::Animations::TweenAppendSequence::Animations a;
    a.animType = TAVU::Animations::TweenAppendSequence::AnimTypes::scale;
    a.Ease = Engine::Ease::Linear;
    a.changeVector = to;
    a.duration = duration;
    return a;
}

// Tests compare sprites by address, so a sprite made here must be stored somewhere that lasts as
// long as the cells showing it.
inline Engine::Sprite Named(const char* name) {
    Engine::Sprite s;
    s.name = name;
    return s;
}

// Makes a complete tile: drag handling, animator, both outlines, letter text and picture. The
// outlines start inactive, so an active one in a test means that the tile has been judged.
inline ControlableLetter* BuildTile(Engine::Scene& scene, Engine::GameObject* parent) {
    Engine::GameObject& o = scene.CreateObject("Tile", parent);
    o.GetRectTransform()->SetSizeDelta({100, 100});
    o.AddComponent<Engine::CanvasGroup>();
    o.AddComponent<Engine::Image>();
    auto* tile = o.AddComponent<ControlableLetter>();
    o.AddComponent<DragAndDrop>();
    auto* animator = o.AddComponent<TAVU::Animations::TweenAppendSequence>();
    animator->controlableByScript = true;
    animator->hasScale = true;
    using Seq = TAVU::Animations::TweenAppendSequence;
    // Its place in the list matters even though it is not played: it pushes the error animation to
    // index 1, the value of kOnRed.
    Seq::AnimationsSimultanious pop;  // group 0: unused here
    pop.animationsSimultanious.push_back(ScaleTo({1.1f, 1.1f, 1}, 0.2f));
    Seq::AnimationsSimultanious shake;
    shake.startScale = kRedStartScale;
    shake.animationsSimultanious.push_back(ScaleTo({1, 1, 1}, 0.3f));
    // _onRed is an index into this list. Swapping the groups without changing kOnRed would make a
    // wrong tile play the pop, which has no start scale of 1.3.
    animator->_animationsSequence = {pop, shake};
    tile->_animator = animator;
    tile->_onRed = kOnRed;
    Engine::GameObject& green = scene.CreateObject("GreenOutline", &o);
    green.SetActive(false);
    tile->_greenOutline = &green;
    Engine::GameObject& red = scene.CreateObject("RedOutline", &o);
    red.SetActive(false);
    tile->_redOutline = &red;
    tile->_letterHolder = scene.CreateObject("Letter", &o).AddComponent<Engine::Text>();
    tile->_emojiHolder = scene.CreateObject("Emoji", &o).AddComponent<Engine::Image>();
    return tile;
}

class BoardUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::TweenManager::Default().KillAll();
        // Drops cells listed by an earlier test, whose scene is gone, before new ones are made.
        Cell::_cells.reset();
        Engine::Scene& s = scene();
        canvasNode = &s.CreateObject("Canvas");
        canvasNode->AddComponent<Engine::Canvas>();
        row = &s.CreateObject("Row", canvasNode);
        answers = &s.CreateObject("Answers", canvasNode);
        pool = s.CreateObject("Pool", nullptr, true).AddComponent<Pool>();
        // Tests pick templates by position: 0 is the letter cell, 1 the reverse cell, 2 the word
        // cell. New kinds belong at the end.
        pool->IPullableTemplates = {
            UnitTemplate::Of<Cell>(UnitType::Cell, CellRecipe<Cell>(UnitType::Cell, true, "Cell")),
            UnitTemplate::Of<Cell>(UnitType::ReverseCell,
                                   CellRecipe<Cell>(UnitType::ReverseCell, false, "ReverseCell")),
            UnitTemplate::Of<WordCell>(UnitType::WordCell,
                                       CellRecipe<WordCell>(UnitType::WordCell, true, "WordCell")),
        };
        tileTemplate = Engine::Template<ControlableLetter>(
            [](Engine::Scene& sc, Engine::GameObject* parent) { return BuildTile(sc, parent); });
    }
    // Runs before the harness member is destroyed, so tweens are stopped while the objects they
    // move still exist.
    void TearDown() override {
        Engine::TweenManager::Default().KillAll();
        Cell::_cells.reset();
    }

    template <typename C>
    static Engine::Template<C> CellRecipe(UnitType type, bool withLabel, const char* name) {
        // The lambda keeps the name as a bare pointer, so callers must pass text that outlives the
        // template, such as a literal.
        return Engine::Template<C>(
            [type, withLabel, name](Engine::Scene& sc, Engine::GameObject* parent) {
                return BuildCell<C>(sc, parent, type, withLabel, name);
            });
    }

    Engine::Scene& scene() { return harness.GetScene(); }
    Engine::Transform* rowNode() { return &row->GetTransform(); }
    Engine::Transform* answersNode() { return &answers->GetTransform(); }

    // A letter cell of the row, expecting letter.
    Cell* NewCell(char16_t letter, const Engine::Sprite* emoji = nullptr) {
        return pool->IPullableTemplates[0].As<Cell>()->InstantiateCell(letter, emoji, rowNode());
    }
    ControlableLetter* NewTile(char16_t letter, const Engine::Sprite* picture = nullptr) {
        return ControlableLetter::InstantiateLetter(tileTemplate, letter, answersNode(), nullptr,
                                                    {}, picture);
    }
    // Every OnFilled value a cell raises, in order.
    static std::vector<bool>& Record(Cell* cell, std::vector<bool>& into) {
        // The handler holds a reference to the vector, which must therefore live as long as the
        // cell can raise events. Events from before the call are not recorded.
        cell->OnFilled.Subscribe([&into](bool filled) { into.push_back(filled); });
        return into;
    }

    Engine::Harness harness;
    Engine::GameObject* canvasNode = nullptr;
    Engine::GameObject* row = nullptr;
    Engine::GameObject* answers = nullptr;
    Pool* pool = nullptr;
    Engine::Template<ControlableLetter> tileTemplate;
    // Members rather than temporaries, so their addresses stay valid throughout a test.
    Engine::Sprite cat = Named("emoji:cat");
    Engine::Sprite dog = Named("emoji:dog");
};

}  // namespace BoardTest
