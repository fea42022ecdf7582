#pragma once
// Cell: one slot of the puzzle board. It expects a letter, shows an emoji
// hint (and a letter label where its template has one), takes dropped tiles,
// judges the tile it holds and reports every change through OnFilled.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"
#include "src/board/IPoolable.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
struct Sprite;
}  // namespace Engine

class ControlableLetter;
class DragAndDrop;

class Cell : public Engine::Component, public Engine::IDropHandler, public IPoolable {
public:
    // Live cells of the scene, gathered at the first use after a reset.
    static inline std::optional<std::vector<Engine::Ref<Cell>>> _cells;

    // Raised by SetCellLetter with the new isHolding, on every call.
    Engine::Event<bool> OnFilled;

    // Authored.
    Engine::Ref<Engine::RectTransform> _letterHolder;  // where a held tile sits
    Engine::Ref<Engine::Image> _emojiHolder;           // the hint
    Engine::Ref<Engine::Text> _letterLabel;            // optional
    // Optional: shown while a carried tile would land here.
    Engine::Ref<Engine::GameObject> _dropHighlight;
    Engine::Color CorrectHighlight;
    Engine::Color DefaultHighlight;
    UnitType type = UnitType::Cell;

    char16_t _correctLetter = 0;
    bool IsHoldingRight = false;

    bool isHolding() const { return _isHolding; }
    void SetIsHolding(bool holding) { _isHolding = holding; }
    ControlableLetter* HoldedLetter() const;
    void SetHoldedLetter(ControlableLetter* letter);

    static const std::vector<Engine::Ref<Cell>>& Cells();
    std::vector<std::string> UnwiredParts() const override;
    // The last cell of Cells that holds nothing, or none: the first empty
    // cell in reading order (Cells lists them last first).
    static Cell* GetEmpty();

    // Called on a template (it is not changed): a set-up cell from the pool,
    // under parent at scale 1.
    virtual Cell* InstantiateCell(char16_t letter, const Engine::Sprite* emoji,
                                  Engine::Transform* parent, bool isReverse = false) const;
    void SetUpCell(char16_t letter, const Engine::Sprite* emoji);
    void Highlight(bool isCorrect);
    void SetDropHighlight(bool shown);
    void DestroyCell();
    void SetCellLetter(ControlableLetter* letter);
    void ChangeHoldedLetterBackgroundColor(bool finishGame);

    // A dragged tile released over the cell.
    void OnDrop(Engine::PointerEventData& eventData) override;
    // A tile that comes from the pool (tap); its former cell is not told.
    void OnDrop(ControlableLetter* letter, DragAndDrop* drag, bool regular);
    // A tile into a cell that already holds one (swap): reports empty, then full.
    void OnDrop(ControlableLetter* letter, DragAndDrop* drag);
    void LetLetterOut();

    UnitType Type() const override { return type; }
    Engine::Transform* Transform() const override;
    void Off() override {}
    void Reset() override {}

protected:
    void Awake() override;

private:
    // P: the letter holder's anchored position.
    Engine::Vec3 HolderPosition() const;
    void SetReturnPlace(DragAndDrop* drag) const;
    void PlaceTile(ControlableLetter* letter);
    void Hold(ControlableLetter* letter);

    bool _isHolding = false;
    Engine::Ref<ControlableLetter> _holdedLetter;
    Engine::Ref<Engine::Transform> _transform;
};
