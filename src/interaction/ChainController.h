#pragma once
// ChainController: the emoji chain puzzle on the chain node. The builder
// registers the column labels and emoji tiles of each chain board here and
// has the grid sized for its tallest column. (The gestures that draw the
// chain come later.)

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/scene/ComponentSingleton.h"

namespace Engine {
class GridLayoutGroup;
class UILineRenderer;
}  // namespace Engine
class ChainCell;
class EmojiControllable;

class ChainController : public Engine::ComponentSingleton<ChainController> {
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
    Engine::Color RightColorLine = Engine::Color::Green();
    Engine::Color WrongColorLine = Engine::Color::Red();

    std::vector<EmojiData> currentEmojies;
    std::vector<EmojiData> selected;
    // The chain's line objects, newest last.
    std::vector<Engine::Ref<Engine::UILineRenderer>> lines;
    // The emoji the chain ends at.
    std::optional<EmojiData> current;
    std::map<int, Engine::Ref<ChainCell>> cells;
    int Pluses = 0;

    // The previous board is gone: forget its emojis, labels and lines
    // (current and Pluses stay as they are).
    void Reset();
    void AddCell(ChainCell* cell, int column);
    void Add(EmojiControllable* emoji, int column);
    // Sizes the grid's cells for the tallest column registered so far.
    void CalculateSize();
    // The largest column of the registered emojis (0 with none).
    int GetLastColumnId() const;
};
