#pragma once
// LevelBuilder: turns the current word puzzle of the current message into a
// playable board (rows of cells with hints and pre-placed letters, answer
// tiles, the word cell of the emoji-picking puzzles, or the labels and emoji
// columns of a chain), fits it to the canvas and brings it in with the start
// animation. It hides the board while the contact is typing. It also holds
// the reply line above the board (ReplyLine) and forwards its operations.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/Template.h"
#include "engine/storage/AssetStore.h"
#include "engine/tween/Sequence.h"
#include "src/board/Pool.h"
#include "src/board/ReplyLine.h"
#include "src/content/LevelsData.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace Engine

class AlphabetDictionary;
struct PuzzleActivateAnimationSettings;
struct TextFieldSettings;
class Cell;
class ChainCell;
class ChainController;
class ControlableLetter;
class EmojiControllable;

class LevelBuilder : public Engine::ComponentSingleton<LevelBuilder> {
public:
    // Authored. The cell templates are pool templates: cells are asked for
    // "on" them and come from the unit pool; the final cell is cloned as is.
    UnitTemplate _cellTemplate;
    UnitTemplate _wordCellTemplate;
    Engine::Template<Cell> _finalCellTemplate;
    Engine::Template<ControlableLetter> _letterTemplate;
    // The rows of the board, top to bottom; cells are made under them.
    std::vector<Engine::Ref<Engine::RectTransform>> lines;
    // The answer pool: parent of the answer tiles.
    Engine::Ref<Engine::RectTransform> linePool;

    // The current puzzle of the message. Static: it outlives every board.
    static inline int curWord = 0;
    // Counts the boards built: a new value is a fresh board (the same
    // puzzle built again after a wrong try is one too).
    static inline int boardsBuilt = 0;

    // Authored chain parts: the emoji grid (with the ChainController) and
    // the container of the column labels.
    Engine::Ref<Engine::RectTransform> Chain;
    Engine::Ref<Engine::RectTransform> ChainCells;
    Engine::Template<EmojiControllable> chainTemplate;
    Engine::Template<ChainCell> chainCellTemplate;
    std::vector<Engine::Ref<Engine::GameObject>> chainEmojies;

    // Faders that hide the board while the contact types.
    std::vector<Engine::Ref<Engine::CanvasGroup>> groups;
    // What the start animation moves for the current board.
    std::vector<Engine::Ref<Engine::RectTransform>> animationTargets;
    Engine::SequenceHandle sequence;
    // Pieces above it slide in from above, the others from below.
    Engine::Ref<Engine::RectTransform> Center;

    // Added to curWord to find the reply word the next solved puzzle reveals.
    static inline int AdditionalWordsOffset = 0;

    // The reply line: its authored parts are set on it.
    ReplyLine& Reply() { return _replyLine; }
    const ReplyLine& Reply() const { return _replyLine; }

    std::vector<std::string> UnwiredParts() const override;

    // Read anew at every use; defaults when no settings asset is loaded.
    static const PuzzleActivateAnimationSettings& animationSettings();
    static const TextFieldSettings& textFieldSettings();

    // Builds puzzle curWord of message levelNumber of the current
    // conversation; past the last puzzle it resets curWord and enables
    // sending. Gap puzzles reveal their word and build the next one.
    void BuildLevel(int levelNumber);
    void ClearLevel();
    void BuildDefaultCell(const LevelsData::Words& word, int n, const Engine::Sprite* emoji,
                          int lineN, std::u16string& lettersLeft,
                          std::vector<const Engine::Sprite*>& lettersLeftEmoju,
                          std::vector<Engine::Ref<Engine::RectTransform>>& targets);
    void BuildSingleWordCell(std::u16string_view text, int lineN,
                             std::vector<Engine::Ref<Engine::RectTransform>>& targets);
    void BuildFinalEmojiWordCell(int lineN,
                                 std::vector<Engine::Ref<Engine::RectTransform>>& targets);
    void BuildDefaultAnswers(const std::u16string& lettersLeft,
                             const std::vector<const Engine::Sprite*>& lettersLeftEmoju,
                             std::vector<Engine::Ref<Engine::RectTransform>>& targets);
    void BuildEmojiAnswers(const LevelsData::Words& word,
                           std::vector<Engine::Ref<Engine::RectTransform>>& targets,
                           bool isAllRight = false);
    void BuildChainAnswers(const LevelsData::Words& word,
                           std::vector<Engine::Ref<Engine::RectTransform>>& targets);
    // 1 while the node is narrower than its canvas, then shrinking linearly
    // (unclamped: twice the canvas width gives 0).
    static Engine::Vec3 GetTransformFittedScale(const Engine::RectTransform& tr);
    // The same rule on widths alone (check-content asks it how small a row's
    // cells end up).
    static float FittedScale(float width, float canvasWidth);
    void PlayStartAnimation(const std::vector<Engine::Ref<Engine::RectTransform>>& targets);

    // The reply line's operations, forwarded to it. InitialSetUp shows the
    // current message's reply with its words masked; FillTextField reveals
    // one reply word (word n, or curWord + AdditionalWordsOffset), typed in
    // symbol by symbol, or sets the chosen final emoji as link markup with
    // its picture over the '~'. CompleteTextField ends a running typing run
    // with the whole text in the line, so that a send reads the complete
    // reply. WholeReply is the reply as a send would post it once every
    // puzzle is solved. TextField is the line's text, markup included.
    void InitialSetUp();
    void FillTextField(std::optional<int> wordsCount = std::nullopt, bool isAnimation = true);
    void SetTextField(const std::u16string& text, bool isAnimation = true);
    Engine::Routine DoSetTextField(std::u16string text);
    void CompleteTextField();
    std::u16string WholeReply() const;
    void ClearTextField();
    void MakeSmiles(const std::vector<const Engine::Sprite*>& smilesPool);
    const std::u16string& TextField() const;
    bool Typing() const;

protected:
    void Start() override;

private:
    Engine::Routine TypingWatch();
    ChainController* Chains() const;
    Engine::RectTransform* Line(int n) const;

    ReplyLine _replyLine{*this};

    // The hint of letter n of the current puzzle: the one it had when this
    // puzzle was last built, else a new pick from the alphabet.
    const Engine::Sprite* Hint(std::size_t n, const AlphabetDictionary* alphabet, char16_t letter);
    struct HintsKey {
        const LevelsData* conversation = nullptr;
        int message = -1;
        int word = -1;
        bool operator==(const HintsKey&) const = default;
    };
    HintsKey _hintsKey;
    std::vector<const Engine::Sprite*> _hints;
};
