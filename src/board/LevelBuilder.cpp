/*
 * Builds the puzzle board for the current word of a message and brings it on screen. BuildLevel
 * clears the old board, makes the cells, then makes the answers from the letters the cells left
 * over, fits both rows to the canvas and starts the entry animation. The parts to animate are
 * gathered in animationTargets along the way, and TypingWatch replays them when the contact stops
 * typing and the board reappears. Progress within the message is kept in curWord, and the reply
 * line's operations are passed on to _replyLine.
 */
#include "src/board/LevelBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Authored.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/LayoutRebuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/board/ListExtensions.h"
#include "src/board/WordCell.h"
#include "src/content/AlphabetDictionary.h"
#include "src/content/UISettings.h"
#include "src/game/LevelController.h"
#include "src/interaction/BackToPool.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/ChainController.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"

using Engine::RectTransform;
using TAVU::PlayerStats::PlayerStatistics;
using Targets = std::vector<Engine::Ref<RectTransform>>;
using Kind = LevelsData::MessageType;

namespace {

// Adds nothing when the node has no children or its first child is not a rect node.
void AddFirstChild(const Engine::Transform& node, Targets& targets) {
    if (node.ChildCount() == 0) return;
    if (RectTransform* first = node.GetChild(0)->GetGameObject().GetRectTransform())
        targets.emplace_back(first);
}

}  // namespace

const PuzzleActivateAnimationSettings& LevelBuilder::animationSettings() {
    // Stands in when there are no UI settings. It is static so that the returned reference stays
    // valid after the call.
    static const PuzzleActivateAnimationSettings defaults;
    const UISettings* settings = UISettings::Instance();
    return settings ? settings->PuzzleActivateAnimationSettings : defaults;
}

const TextFieldSettings& LevelBuilder::textFieldSettings() {
    return ReplyLine::textFieldSettings();
}

void LevelBuilder::Start() {
    StartRoutine(TypingWatch());
}

// An index outside the list gives null, so a word with more rows than were authored is caught by
// the callers' null checks.
RectTransform* LevelBuilder::Line(int n) const {
    if (n < 0 || n >= static_cast<int>(lines.size())) return nullptr;
    return lines[static_cast<std::size_t>(n)].Get();
}

// The chain controller of our own chain node: the one whose grid we size.
ChainController* LevelBuilder::Chains() const {
    return Chain ? Chain->GetGameObject().GetComponent<ChainController>() : nullptr;
}

void LevelBuilder::BuildLevel(int levelNumber) {
    // A chain board switches this row off, so it is switched on again before any early return
    // below.
    if (RectTransform* row0 = Line(0)) row0->GetGameObject().SetActive(true);
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    animationTargets = Targets();
    const LevelsData::Message* message =
        conversation ? conversation->GetMessage(levelNumber) : nullptr;
    if (!message) return;

    // All words are done. curWord is already 0 when FilledMessage runs, while
    // AdditionalWordsOffset still has its old value. The finished board is not cleared on this
    // path.
    if (curWord >= static_cast<int>(message->message.size())) {
        curWord = 0;
        if (LevelController* controller = LevelController::Instance()) controller->FilledMessage();
        AdditionalWordsOffset = 0;
        return;
    }

    ClearLevel();
    // Counting starts again with the new board, whatever came in late on
    // the old one.
    if (LevelController* controller = LevelController::Instance()) controller->ClearData();

    const LevelsData::Words& word = message->message[static_cast<std::size_t>(curWord)];
    // A gap has nothing to play: the reply line is filled up to it and the next word is built by
    // recursion. With a gap at 0 and a puzzle at 1, the second call builds the puzzle; a gap at
    // the very end leads to the FilledMessage branch instead. The fill comes before the increment
    // because its default count is taken from curWord.
    if (word.Type == Kind::Gap) {
        FillTextField(std::nullopt, true);
        ++curWord;
        BuildLevel(levelNumber);
        return;
    }

    ++boardsBuilt;
    const std::u16string f = word.finalWord();
    // Working copy of the word. BuildDefaultCell overwrites the letters that are already placed
    // with '_', and what remains becomes the answer tiles. The sprite list below runs parallel to
    // it, index by index.
    std::u16string lettersLeft = f;
    std::vector<const Engine::Sprite*> lettersLeftEmoju(f.size(), nullptr);

    // A chain board and a letter board exclude each other: one shows the chain node, the other the
    // first row and the pool.
    const bool chain = word.Type == Kind::Chain;
    if (Chain) Chain->GetGameObject().SetActive(chain);
    if (RectTransform* row0 = Line(0)) row0->GetGameObject().SetActive(!chain);
    if (linePool) linePool->GetGameObject().SetActive(!chain);

    ChainController* chains = Chains();
    if (chain && chains) {
        int pluses = 0;
        for (char16_t c : f) pluses += c == u'+' ? 1 : 0;
        // Single spaces separate the labels; an empty piece is a label too.
        std::vector<std::u16string> labels(1);
        for (char16_t c : f) {
            if (c == u' ') {
                labels.emplace_back();
            } else {
                labels.back() += c;
            }
        }
        // For "A+B C" the labels are "A+B" and "C", with one plus counted. The plus then becomes a
        // space, giving "A B": a real space could not be used inside a label because it separates
        // them. Labels beyond the number of authored columns are dropped.
        for (std::size_t c = 0; c < labels.size() && c < word.chain.size(); ++c) {
            if (!chainCellTemplate || !ChainCells) break;
            ChainCell* label = chainCellTemplate.Instantiate(&ChainCells->GetGameObject());
            std::u16string text = labels[c];
            for (char16_t& ch : text) {
                if (ch == u'+') ch = u' ';
            }
            label->Set(text);
            chains->AddCell(label, static_cast<int>(c));
        }
        chains->Pluses = pluses;
    }

    // conversation cannot be null here, since a message was found in it.
    const AlphabetDictionary* alphabet = conversation->LevelsDictinary();
    // The same puzzle built again (after a wrong try) keeps its hints.
    const HintsKey key{conversation, levelNumber, curWord};
    if (key != _hintsKey) {
        _hintsKey = key;
        _hints.clear();
    }
    int count = 0;
    int row = 0;
    // An underscore in the word starts a new row and makes no cell: "AB_CD" puts A and B in row 0,
    // C and D in row 1, and counts 4. The index i still steps over the underscore, so it stays in
    // line with the set-up word and with lettersLeft.
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == u'_') {
            ++row;
            if (RectTransform* line = Line(row)) line->GetGameObject().SetActive(true);
            continue;
        }
        if (!chain) {
            // The whole word goes into a single cell, so the loop ends after the first letter with
            // a count of 1.
            if (word.Type == Kind::SelectEmoji) {
                BuildSingleWordCell(f, row, animationTargets);
                count = 1;
                break;
            }
            if (word.Type == Kind::FinalEmoji) {
                BuildFinalEmojiWordCell(row, animationTargets);
                count = 1;
                break;
            }
            const Engine::Sprite* emoji = Hint(i, alphabet, f[i]);
            BuildDefaultCell(word, static_cast<int>(i), emoji, row, lettersLeft, lettersLeftEmoju,
                             animationTargets);
        }
        ++count;
    }
    if (LevelController* controller = LevelController::Instance()) {
        controller->cellsCountOnLevel = count;
        // Every cell was filled by the pre-placed letters while it was built,
        // before the count was known: nothing is left to play.
        if (count > 0 && controller->filledCells == count) controller->FinishFilledAtBuild();
    }

    // Runs after the cells are built, because the letter answers are made from what
    // BuildDefaultCell left in lettersLeft.
    switch (word.Type) {
        case Kind::SelectEmoji:
            BuildEmojiAnswers(word, animationTargets, false);
            break;
        case Kind::FinalEmoji:
            BuildEmojiAnswers(word, animationTargets, true);
            break;
        case Kind::Chain:
            BuildChainAnswers(word, animationTargets);
            break;
        default:
            BuildDefaultAnswers(lettersLeft, lettersLeftEmoju, animationTargets);
            break;
    }

    // Shuffled before the layout is rebuilt, so the tiles are laid out and animated in their final
    // order.
    if (word.Randomize && linePool) {
        if (BackToPool* pool = linePool->GetGameObject().GetComponent<BackToPool>())
            pool->Shuffle();
    }

    RectTransform* row0 = Line(0);
    // The order matters from here on: the layout settles the row sizes, the scales are computed
    // from those sizes, and the animation takes the resulting positions as resting places.
    if (row0) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*row0);
    if (linePool) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*linePool);
    if (row0) row0->SetLocalScale(GetTransformFittedScale(*row0));
    if (linePool) linePool->SetLocalScale(GetTransformFittedScale(*linePool));

    PlayStartAnimation(animationTargets);
}

// Remembers the sprite by position in the word, not by letter, so two equal letters have separate
// entries. A stored sprite is returned without looking at the letter, which holds only because
// BuildLevel empties the list when the puzzle changes. A failed lookup is stored as null and tried
// again next time.
const Engine::Sprite* LevelBuilder::Hint(std::size_t n, const AlphabetDictionary* alphabet,
                                         char16_t letter) {
    if (n < _hints.size() && _hints[n]) return _hints[n];
    const Engine::Sprite* emoji = alphabet ? alphabet->GetSprite(letter, -1) : nullptr;
    // Asking for position 3 with one entry stored grows the list to 4, with null in between.
    if (_hints.size() <= n) _hints.resize(n + 1, nullptr);
    _hints[n] = emoji;
    return emoji;
}

void LevelBuilder::ClearLevel() {
    // The controller lets go first, while the labels and emojis it was given still exist.
    if (ChainController* chains = Chains()) chains->Reset();
    Engine::Scene& scene = GetScene();
    if (ChainCells) {
        // Walks backwards, so the indices still to visit stay valid even if a child leaves the
        // list when destroyed.
        for (int i = ChainCells->ChildCount() - 1; i >= 0; --i) {
            scene.Destroy(&ChainCells->GetChild(i)->GetGameObject());
        }
    }
    // The emojis sit directly under Chain, so they are destroyed from their own list and not by
    // clearing all of that node's children.
    for (const Engine::Ref<Engine::GameObject>& emoji : chainEmojies) {
        if (Engine::GameObject* object = emoji.Get()) scene.Destroy(object);
    }
    chainEmojies.clear();
    // Searches the whole scene, so cells and tiles are removed wherever they sit, in a row, in the
    // pool or under a drag.
    for (Cell* cell : scene.FindObjectsOfType<Cell>()) cell->DestroyCell();
    for (ControlableLetter* tile : scene.FindObjectsOfType<ControlableLetter>())
        tile->DestroyCell();
}

void LevelBuilder::BuildDefaultCell(const LevelsData::Words& word, int n,
                                    const Engine::Sprite* emoji, int lineN,
                                    std::u16string& lettersLeft,
                                    std::vector<const Engine::Sprite*>& lettersLeftEmoju,
                                    Targets& targets) {
    const bool reverse = word.Type == Kind::Reverse;
    const std::u16string f = word.finalWord();
    // A Reverse puzzle shows its emojis on the tiles instead of the cells, so the cell gets no
    // hint there.
    const Engine::Sprite* hint = (word.Type == Kind::WithoutEmoji || reverse) ? nullptr : emoji;
    const Cell* cellTemplate = _cellTemplate.As<Cell>();
    RectTransform* line = Line(lineN);
    Cell* cell = cellTemplate && line ? cellTemplate->InstantiateCell(
                                            f[static_cast<std::size_t>(n)], hint, line, reverse)
                                      : nullptr;
    // The pool has logged it when a template was missing.
    if (!cell) return;
    Engine::Transform& node = cell->GetTransform();
    const Engine::Vec3 p = node.LocalPosition();
    node.SetLocalPosition({p.x, p.y, 0});
    // The controller gets the cell before any letter is placed, since SetCellLetter below raises
    // OnFilled right away and a later listener would miss it.
    if (LevelController* controller = LevelController::Instance()) controller->SetData(cell);

    const std::u16string setUp = word.setUpWord();
    // An underscore in the set-up word means an empty cell, and so does a set-up word that ends
    // before this position.
    if (n < static_cast<int>(setUp.size()) && setUp[static_cast<std::size_t>(n)] != u'_') {
        const char16_t placed = setUp[static_cast<std::size_t>(n)];
        const Engine::Vec2 at =
            cell->_letterHolder ? cell->_letterHolder->AnchoredPosition() : Engine::Vec2();
        ControlableLetter* tile = _letterTemplate ? ControlableLetter::InstantiateLetter(
                                                        _letterTemplate, placed, &node, cell,
                                                        Engine::Vec3(at), reverse ? emoji : nullptr)
                                                  : nullptr;
        if (tile) {
            // InstantiateLetter has stored the cell in the tile; this is the other half of the
            // link, and it also gives the verdict used for the outline.
            cell->SetCellLetter(tile);
            tile->ChangeOutLineState(cell->IsHoldingRight ? ControlableLetter::OutLineState::Green
                                                          : ControlableLetter::OutLineState::Red);
        }
        // Strikes the placed letter from the answers. For CAT with "C__" set up, "CAT" becomes
        // "_AT" and the pool gets A and T. If the wrong letter A is placed in the first cell, it
        // becomes "C_T", so the pool gets C and T. Only the first match is struck, so a second
        // equal letter stays available.
        const std::size_t found = lettersLeft.find(placed);
        if (found != std::u16string::npos) lettersLeft[found] = u'_';
    }
    // Null makes a letter tile later; a sprite makes a picture tile.
    lettersLeftEmoju[static_cast<std::size_t>(n)] = reverse ? emoji : nullptr;
    // Includes a pre-placed tile, as it was created under this node above.
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (RectTransform* child = node.GetChild(i)->GetGameObject().GetRectTransform())
            targets.emplace_back(child);
    }
}

void LevelBuilder::BuildSingleWordCell(std::u16string_view text, int lineN, Targets& targets) {
    const Cell* cellTemplate = _wordCellTemplate.As<Cell>();
    RectTransform* line = Line(lineN);
    Cell* cell =
        cellTemplate && line ? cellTemplate->InstantiateCell(u'X', nullptr, line, false) : nullptr;
    if (!cell) return;
    // Sets the flag directly, so no OnFilled is raised.
    cell->SetIsHolding(false);
    if (auto* wordCell = dynamic_cast<WordCell*>(cell)) wordCell->SetUpWord(text);
    if (LevelController* controller = LevelController::Instance()) controller->SetData(cell);
    AddFirstChild(cell->GetTransform(), targets);
}

void LevelBuilder::BuildFinalEmojiWordCell(int lineN, Targets& targets) {
    RectTransform* line = Line(lineN);
    Cell* made = _finalCellTemplate && line ? _finalCellTemplate.Instantiate(&line->GetGameObject())
                                            : nullptr;
    // The template is typed as a plain Cell, so the clone has to be checked before SetUpWord can
    // be called. A clone of the wrong kind is destroyed, or it would stay in the row as a cell the
    // controller was never given.
    auto* cell = dynamic_cast<WordCell*>(made);
    if (!cell) {
        Engine::Log::Error("the final emoji cell template is not a word cell", this);
        if (made) GetScene().Destroy(&made->GetGameObject());
        return;
    }
    // This cell is cloned directly and not through InstantiateCell, so the cache reset and the
    // expected letter are handled here.
    Cell::_cells.reset();
    cell->_correctLetter = u'X';
    cell->SetIsHolding(false);
    cell->SetUpWord(u"SELECT FINAL EMOJI");
    if (LevelController* controller = LevelController::Instance()) controller->SetData(cell);
    AddFirstChild(cell->GetTransform(), targets);
}

void LevelBuilder::BuildDefaultAnswers(const std::u16string& lettersLeft,
                                       const std::vector<const Engine::Sprite*>& lettersLeftEmoju,
                                       Targets& targets) {
    if (!_letterTemplate || !linePool) return;
    for (std::size_t i = 0; i < lettersLeft.size(); ++i) {
        // Underscores mark row breaks as well as letters already placed; neither needs a tile.
        if (lettersLeft[i] == u'_') continue;
        ControlableLetter* tile = ControlableLetter::InstantiateLetter(
            _letterTemplate, lettersLeft[i], linePool.Get(), nullptr, {}, lettersLeftEmoju[i]);
        if (tile) AddFirstChild(tile->GetTransform(), targets);
    }
}

void LevelBuilder::BuildEmojiAnswers(const LevelsData::Words& word, Targets& targets,
                                     bool isAllRight) {
    if (!_letterTemplate || !linePool) return;
    for (std::size_t i = 0; i < word.emojies.size(); ++i) {
        const char16_t letter =
            (isAllRight || static_cast<int>(i) == word.RightEmoji) ? u'X' : u'Y';
        ControlableLetter* tile = ControlableLetter::InstantiateLetter(
            _letterTemplate, letter, linePool.Get(), nullptr, {}, word.emojies[i]);
        if (tile) AddFirstChild(tile->GetTransform(), targets);
    }
}

void LevelBuilder::BuildChainAnswers(const LevelsData::Words& word, Targets& targets) {
    ChainController* chains = Chains();
    if (!chains || !chainTemplate) return;
    int column = 0;
    for (const LevelsData::Column& authored : word.chain) {
        // The first authored row is the right one. It is noted before the shuffle, after which its
        // place says nothing. The comparison is by sprite, so if a column lists the right sprite
        // twice, both count as right.
        const Engine::Sprite* right = authored.Rows.empty() ? nullptr : authored.Rows.front();
        std::vector<const Engine::Sprite*> rows = authored.Rows;
        if (word.Randomize) ListExtensions::Shuffle(rows);
        for (const Engine::Sprite* s : rows) {
            EmojiControllable* emoji = chainTemplate.Instantiate(&Chain->GetGameObject());
            emoji->Set(s, s == right);
            chains->Add(emoji, column);
            // Recorded so that ClearLevel can find and destroy it.
            chainEmojies.emplace_back(&emoji->GetGameObject());
            AddFirstChild(emoji->GetTransform(), targets);
        }
        chains->CalculateSize();
        ++column;
    }
    if (auto* grid = chains->GetGameObject().GetComponent<Engine::GridLayoutGroup>()) {
        grid->SetConstraint(Engine::GridLayoutGroup::ConstraintKind::FixedColumnCount);
        // column now equals the number of authored columns, so the grid breaks its lines at that
        // width.
        grid->SetConstraintCount(column);
    }
}

// Reads the node's current size, so the layout has to be rebuilt before the call. The scale is
// uniform, and without a canvas it is 1.
Engine::Vec3 LevelBuilder::GetTransformFittedScale(const RectTransform& tr) {
    const Engine::Canvas* canvas = Engine::Canvas::Of(tr.GetGameObject());
    const RectTransform* canvasNode = canvas ? canvas->GetRectTransform() : nullptr;
    const float canvasWidth = canvasNode ? canvasNode->SizeDelta().x : 0;
    const float k = FittedScale(tr.SizeDelta().x, canvasWidth);
    return {k, k, k};
}

float LevelBuilder::FittedScale(float width, float canvasWidth) {
    // Without a canvas there is nothing to fit to.
    if (canvasWidth > width || canvasWidth <= 0) return 1;
    // Rows a little too wide keep the authored shrink; far wider ones would
    // shrink to nothing or mirror, so they fit nine tenths of the canvas.
    return std::max(2 - width / canvasWidth, 0.9f * canvasWidth / width);
}

void LevelBuilder::PlayStartAnimation(const Targets& targets) {
    // Brings positions up to date before they are read below as the resting places.
    Engine::Canvas::ForceUpdateCanvases();
    // A sequence still running has to be finished before y0 is read, or a half-moved target would
    // take its height in mid-flight for its resting place and stay there.
    if (sequence.IsActive()) sequence.Kill(true);
    Engine::TweenManager& tweens = Engine::TweenManager::Default();
    sequence = tweens.CreateSequence();
    const PuzzleActivateAnimationSettings& settings = animationSettings();
    const float centerY = Center ? Center->Position().y : 0;
    for (const Engine::Ref<RectTransform>& target : targets) {
        RectTransform* t = target.Get();
        if (!t) continue;
        const float y0 = t->AnchoredPosition().y;
        // With a positive offset, a target starts nearer the centre and moves outwards. With an
        // offset of 100, a target below the centre resting at -300 starts at -200; one above the
        // centre resting at 300 starts at 200.
        const float s = centerY >= t->Position().y ? 1.0f : -1.0f;
        t->SetAnchoredPosition(t->AnchoredPosition() +
                               Engine::Vec2(0, settings.VerticalOffset * s));
        Engine::TweenHandle move = tweens.To(
            t, [t] { return t->AnchoredPosition().y; },
            [t](float y) {
                // x is read anew at each step, so the tween changes only the height.
                t->SetAnchoredPosition({t->AnchoredPosition().x, y});
            },
            y0, settings.Time);
        if (settings.ScaleCurve) move.SetEase(*settings.ScaleCurve);
        // Inserted at time 0, like the fade below, so all targets move and fade together and not
        // one after another.
        sequence.Insert(0, move);

        Engine::GameObject& object = t->GetGameObject();
        // A group is added only when missing, so replaying the animation on the same targets does
        // not pile up components.
        Engine::CanvasGroup* fader = object.GetComponent<Engine::CanvasGroup>();
        if (!fader) fader = object.AddComponent<Engine::CanvasGroup>();
        fader->SetAlpha(0);
        sequence.Insert(0, tweens.To(
                               fader, [fader] { return fader->Alpha(); },
                               [fader](float a) { fader->SetAlpha(a); }, 1.0f, settings.FadeTime));
    }
}

// Runs without end. hidden records what this routine last did to the groups, so the board is
// revealed and animated only after it was hidden here, not at the first pass.
Engine::Routine LevelBuilder::TypingWatch() {
    bool hidden = false;
    for (;;) {
        MessagerController* chat = MessagerController::Instance();
        if (chat && chat->EnemyTyping) {
            for (const Engine::Ref<Engine::CanvasGroup>& group : groups) {
                if (Engine::CanvasGroup* g = group.Get()) {
                    g->SetAlpha(0);
                    g->SetInteractable(false);
                }
            }
            hidden = true;
        } else if (hidden) {
            for (const Engine::Ref<Engine::CanvasGroup>& group : groups) {
                if (Engine::CanvasGroup* g = group.Get()) {
                    g->SetAlpha(1);
                    g->SetInteractable(true);
                }
            }
            // A board built while the groups were hidden had its entry animation out of sight, so
            // it is played as the board appears.
            PlayStartAnimation(animationTargets);
            hidden = false;
        }
        // Woken by a change only, so that an idle window can sleep: typing
        // starts or ends, or something shows the board while typing goes on.
        co_await Engine::WaitUntil([this, &hidden] {
            MessagerController* chat = MessagerController::Instance();
            const bool typing = chat && chat->EnemyTyping;
            // A difference means typing has started or ended since the last pass. If both are
            // true, the groups are checked, and one that is visible or interactable wakes the loop
            // to hide it again.
            if (typing != hidden) return true;
            if (!typing) return false;
            for (const Engine::Ref<Engine::CanvasGroup>& group : groups) {
                const Engine::CanvasGroup* g = group.Get();
                if (g && (g->Alpha() != 0 || g->Interactable())) return true;
            }
            return false;
        });
    }
}

// The reply line's operations, kept here for their callers.

void LevelBuilder::InitialSetUp() {
    _replyLine.InitialSetUp();
}

// Without a count, the words up to curWord plus the additional offset are used: curWord 2 and
// offset 1 give 3.
void LevelBuilder::FillTextField(std::optional<int> wordsCount, bool isAnimation) {
    _replyLine.FillTextField(wordsCount ? *wordsCount : curWord + AdditionalWordsOffset, curWord,
                             isAnimation);
}

void LevelBuilder::SetTextField(const std::u16string& text, bool isAnimation) {
    _replyLine.SetTextField(text, isAnimation);
}

// The text is taken by value and moved on, so the routine does not depend on a string of the
// caller that may be gone when it resumes.
Engine::Routine LevelBuilder::DoSetTextField(std::u16string text) {
    return _replyLine.DoSetTextField(std::move(text));
}

void LevelBuilder::CompleteTextField() {
    _replyLine.CompleteTextField();
}

std::u16string LevelBuilder::WholeReply() const {
    return _replyLine.WholeReply();
}

void LevelBuilder::ClearTextField() {
    _replyLine.ClearTextField();
}

void LevelBuilder::MakeSmiles(const std::vector<const Engine::Sprite*>& smilesPool) {
    _replyLine.MakeSmiles(smilesPool);
}

const std::u16string& LevelBuilder::TextField() const {
    return _replyLine.TextField();
}

bool LevelBuilder::Typing() const {
    return _replyLine.Typing();
}

// Also reports the reply line's own parts, with the prefix "Reply()" to tell them from the
// builder's.
std::vector<std::string> LevelBuilder::UnwiredParts() const {
    std::vector<std::string> parts =
        Engine::Unwired({{"_finalCellTemplate", _finalCellTemplate},
                         {"_letterTemplate", _letterTemplate},
                         {"chainTemplate", chainTemplate},
                         {"chainCellTemplate", chainCellTemplate},
                         {"linePool", linePool},
                         {"Chain", Chain},
                         {"ChainCells", ChainCells},
                         {"Center", Center},
                         {"Reply()._textField", _replyLine._textField},
                         {"Reply().SmileTemplate", _replyLine.SmileTemplate}});
    // An empty list is reported as a whole, since the loop below would find nothing to name.
    // Otherwise each missing row is named by its index, such as "lines[2]".
    if (lines.empty()) parts.emplace_back("lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) parts.push_back("lines[" + std::to_string(i) + "]");
    }
    return parts;
}
