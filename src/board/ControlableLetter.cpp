/*
 * Creates answer tiles, sets their letter or picture, moves them between parents and switches
 * their outlines. InstantiateLetter clones and sets up a tile in one go; after that, cells move it
 * with Drop and colour it with ChangeBackgroundColor, which turns a verdict into an outline state.
 * The tile's Cell link is only stored here: the cell learns of its tile through its own
 * SetCellLetter, so a caller has to keep both sides in step.
 */
#include "src/board/ControlableLetter.h"

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/board/Cell.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/interaction/DragAndDrop.h"

// Reads the image even while its object is inactive, so on a letter tile this can still return the
// picture set on the template.
const Engine::Sprite* ControlableLetter::CurrentEmoji() const {
    Engine::Image* image = _emojiHolder.Get();
    return image ? image->GetSprite() : nullptr;
}

ControlableLetter* ControlableLetter::InstantiateLetter(
    const Engine::Template<ControlableLetter>& letterTemplate, char16_t letter,
    Engine::Transform* parent, ::Cell* cell, Engine::Vec3 ancoredPos,
    const Engine::Sprite* reverseEmoji) {
    ControlableLetter* tile =
        letterTemplate.Instantiate(parent ? &parent->GetGameObject() : nullptr);
    if (!tile) return nullptr;
    tile->SetUpLetter(letter, cell, ancoredPos, reverseEmoji);
    // A drag released over nothing brings the tile back here.
    if (DragAndDrop* drag = tile->GetComponent<DragAndDrop>()) drag->SetBack(parent, ancoredPos);
    return tile;
}

// A picture takes the place of the text, but the letter is stored in both cases, because cells
// judge the tile by _correspondingLetter and not by what it shows.
void ControlableLetter::SetUpLetter(char16_t letter, ::Cell* cell, Engine::Vec3 ancoredPos,
                                    const Engine::Sprite* reverseEmoji) {
    _correspondingLetter = letter;
    Engine::Text* label = _letterHolder.Get();
    if (label) label->SetText(std::u16string_view(&letter, 1));
    _rectNode = GetRectTransform();
    if (_rectNode) _rectNode->SetAnchoredPosition(ancoredPos.XY());
    Cell = cell;
    Engine::Image* picture = _emojiHolder.Get();
    if (reverseEmoji) {
        if (picture) picture->SetSprite(reverseEmoji);
        if (label) label->SetText(std::u16string_view());
        if (picture) picture->GetGameObject().SetActive(true);
    } else if (picture) {
        picture->GetGameObject().SetActive(false);
    }
}

void ControlableLetter::ChangeBackgroundColor(bool finishGame, bool isHolding,
                                              bool isHoldingRight) {
    // Red needs both finishGame and a wrong tile. With finishGame false, a held tile is green
    // whether right or wrong, and one that is not held has no outline.
    if (!finishGame || isHoldingRight) {
        ChangeOutLineState(isHolding ? OutLineState::Green : OutLineState::None);
        return;
    }
    ChangeOutLineState(OutLineState::Red);
    if (auto* animator = Engine::Authored(_animator, *this, "_animator"))
        animator->PlayAnim(_onRed);
}

void ControlableLetter::ChangeOutLineState(OutLineState state) {
    bool green = false;
    bool red = false;
    switch (state) {
        case OutLineState::None:
            break;
        case OutLineState::Green:
            green = true;
            break;
        case OutLineState::Red:
            red = true;
            break;
        default:
            // An unknown value leaves both outlines as they are.
            return;
    }
    if (Engine::GameObject* o = _greenOutline.Get()) o->SetActive(green);
    if (Engine::GameObject* o = _redOutline.Get()) o->SetActive(red);
}

void ControlableLetter::Drop(Engine::Transform* parent, Engine::Vec3 ancoredPosition) {
    Engine::RectTransform* node = _rectNode.Get();
    if (!node) node = GetRectTransform();
    if (!node) return;
    // The position is set last because an anchored position is measured from the anchors within
    // the parent; set before the move, it would refer to the old parent. A tile without a rect
    // node is not moved at all.
    node->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    node->SetParent(parent, true);
    // Also when it was already there: a dropped tile ends up last.
    node->SetAsLastSibling();
    node->SetAnchoredPosition(ancoredPosition.XY());
}

// Changes only the placement and the outline; the Cell link is left as it was.
void ControlableLetter::DropToPool(Engine::Transform* parent) {
    Drop(parent, {0, 0, 0});
    ChangeOutLineState(OutLineState::None);
}

// Destroys the tile's own object, not the cell it sits in, which is not told.
void ControlableLetter::DestroyCell() {
    GetScene().Destroy(&GetGameObject());
}

std::vector<std::string> ControlableLetter::UnwiredParts() const {
    return Engine::Unwired({{"_letterHolder", _letterHolder},
                            {"_redOutline", _redOutline},
                            {"_greenOutline", _greenOutline},
                            {"_emojiHolder", _emojiHolder},
                            {"_animator", _animator}});
}
