#pragma once
// ChainController: the emoji chain puzzle on the chain node. The builder
// registers the column labels and emoji tiles of each chain board here; the
// player presses an emoji of the first column and drags through one emoji per
// column, each link a pooled line drawn under the emojis. A right chain
// writes its words into the reply line; a wrong one is wiped 0.5 s later.
// An emoji links when the finger comes within its inner circle (not just
// its corner), and the links run between the emojis' middles.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/PointerEvents.h"
#include "engine/scene/Template.h"
#include "src/interaction/ObjectPool.h"

namespace Engine {
class Camera;
class GameObject;
class GridLayoutGroup;
class UILineRenderer;
}  // namespace Engine
class ChainCell;
class EmojiControllable;

class ChainController : public Engine::ComponentSingleton<ChainController>,
                        public Engine::IPointerDownHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler,
                        public Engine::IPointerClickHandler {
public:
    // Grid sizes for boards whose tallest column holds Key emojis.
    struct GroupSizeData {
        int Key = 0;
        Engine::Vec2 Size;
        float VerticalOffset = 0;
    };
    struct EmojiData {
        Engine::Ref<EmojiControllable> Emoji;
        int Column = 0;
    };

    // Authored.
    Engine::Template<Engine::UILineRenderer> LineRendererTemplate;
    Engine::Ref<Engine::GridLayoutGroup> Container;
    std::vector<GroupSizeData> SizesData;
    // Converts pointer positions; none on an overlay canvas.
    Engine::Ref<Engine::Camera> camera;
    Engine::Color RightColorLine = Engine::Color::Green();
    Engine::Color WrongColorLine = Engine::Color::Red();

    // Made on the first press that starts a chain.
    std::unique_ptr<Pooling::ObjectPool<Engine::UILineRenderer>> linePool;
    std::vector<EmojiData> currentEmojies;
    std::vector<EmojiData> selected;
    // The chain's line objects, newest last.
    std::vector<Engine::Ref<Engine::UILineRenderer>> lines;
    // The emoji the chain ends at.
    std::optional<EmojiData> current;
    std::map<int, Engine::Ref<ChainCell>> cells;
    int Pluses = 0;
    // The part of an emoji's width the finger must reach into to link it.
    static constexpr float kInnerCircle = 0.6f;
    // An emoji joined the chain: the one pressed to start it, or one linked.
    // The judgement of a finished chain is PlayEvents' solved or failed.
    static inline Engine::Event<> EmojiLinked;

    // The previous board is gone: forget its emojis, labels and lines
    // (current and Pluses stay as they are).
    void Reset();
    void AddCell(ChainCell* cell, int column);
    void Add(EmojiControllable* emoji, int column);
    // Sizes the grid's cells for the tallest column registered so far.
    void CalculateSize();
    // The largest column of the registered emojis (0 with none).
    int GetLastColumnId() const;
    // The emoji of the first object that still exists and carries one.
    static EmojiControllable* FilterEmoji(
        const std::vector<Engine::Ref<Engine::GameObject>>& source);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    // A press let go without a drag.
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    std::vector<std::string> UnwiredParts() const override;

    // Ends the open line at target and opens a new one from it.
    void AttachLineToEmoji(const EmojiData& target);
    // The chain reached the last column: solved, or wiped shortly.
    void TryToWin();
    void ClearAll();
    Engine::Routine DoClear();

private:
    const EmojiData* Find(const EmojiControllable* emoji) const;
    bool IsSelected(const EmojiControllable* emoji) const;
    // A line from the pool, under the emojis, both points at `at`.
    Engine::UILineRenderer* TakeLine(Engine::Vec2 at, bool right);
    void SetLabel(int column, bool selected);
    // Links target if it is in the next column.
    void Reach(const EmojiData& target);
    // In the chain node's own coordinates.
    Engine::Vec2 PointOf(const EmojiData& data) const;
    float InnerRadius(const EmojiData& data) const;
    static void PlaySelect(const EmojiData& data);
    // A chain that started and linked nothing is let go of: its emoji and
    // column label go back to how they were.
    void DropLoneStart();

    // The pending wipe of a wrong chain; a new press cancels it.
    Engine::RoutineHandle _wipe;
};
