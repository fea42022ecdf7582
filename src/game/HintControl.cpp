#include "src/game/HintControl.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/content/LevelsData.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/game/Rewards.h"
#include "src/interaction/ChainController.h"
#include "src/interaction/ClckAnimHandler.h"
#include "src/interaction/DragAndDrop.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"

using TAVU::PlayerStats::PlayerStatistics;
using MessageType = LevelsData::MessageType;

namespace {

constexpr char16_t kWait[] = u"Wait for the board";
// Opacity of the control while it is greyed out.
constexpr float kGreyAlpha = 0.4f;
// How long a wait lasts before the control says so.
constexpr double kQuietWait = 0.6;
// A tap that the board did not take is given up after this long.
constexpr double kTapTimeout = 1.0;

const LevelsData::Words* CurrentPuzzle() {
    const LevelsData* current = PlayerStatistics::CurLevels();
    const LevelsData::Message* message =
        current ? current->GetMessage(PlayerStatistics::Level()) : nullptr;
    const int word = LevelBuilder::curWord;
    if (!message || word < 0 || word >= static_cast<int>(message->message.size())) return nullptr;
    return &message->message[static_cast<std::size_t>(word)];
}

ChainController* Chain() {
    const LevelBuilder* builder = LevelBuilder::Instance();
    return builder && builder->Chain
               ? builder->Chain->GetGameObject().GetComponent<ChainController>()
               : nullptr;
}

// A screen over the gameplay one (the result, a tutorial card).
bool CoveredByScreen() {
    const auto* windows = TAVU::WindowsManager::WindowManager::WindowsManager();
    if (!windows) return false;
    for (const auto& ref : windows->_windows) {
        const auto* window = ref.Get();
        const Engine::GameObject* holder = window ? window->WindowHolder() : nullptr;
        if (window && window->window != TAVU::WindowsManager::Windows::Gameplay && holder &&
            holder->ActiveInHierarchy())
            return true;
    }
    return false;
}

// The board's cells, reading order (the order a tapped tile fills them).
std::vector<Cell*> CellsInReadingOrder() {
    std::vector<Cell*> out;
    const auto& cells = Cell::Cells();
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        Cell* cell = it->Get();
        if (cell && cell->GetGameObject().ActiveInHierarchy()) out.push_back(cell);
    }
    return out;
}

bool HoldsRight(const Cell& cell) {
    return cell.isHolding() && cell.IsHoldingRight;
}

bool Playable(const Engine::GameObject& object) {
    return object.ActiveInHierarchy() && Engine::CanvasGroup::InteractableOf(object);
}

EmojiControllable* RightEmojiOf(const ChainController& chain, int column) {
    for (const ChainController::EmojiData& e : chain.currentEmojies) {
        EmojiControllable* emoji = e.Emoji.Get();
        if (emoji && e.Column == column && emoji->IsRight() && Playable(emoji->GetGameObject()))
            return emoji;
    }
    return nullptr;
}

// A pointer over the emoji, as the chain's handlers read it.
Engine::PointerEventData PointerOver(EmojiControllable& emoji) {
    Engine::PointerEventData data;
    if (const Engine::RectTransform* rect = emoji.GetGameObject().GetRectTransform())
        data.position = data.pressPosition = rect->WorldRect().Center();
    for (Engine::GameObject* o = &emoji.GetGameObject(); o; o = o->Parent())
        data.hovered.emplace_back(o);
    return data;
}

}  // namespace

void HintControl::Awake() {
    if (Engine::Button* button = _button.Get()) button->AddListener(*this, [this] { Buy(); });
}

std::u16string HintControl::BoardReason() const {
    if (_stepping || CoveredByScreen()) return kWait;
    const LevelsData::Words* puzzle = CurrentPuzzle();
    if (!puzzle) return kWait;
    // Only tiles freeze between boards; a chain registers no cells to open them.
    if (puzzle->Type != MessageType::Chain && !LevelController::canChangeLetters) return kWait;
    const LevelBuilder* builder = LevelBuilder::Instance();
    // The board is hidden while the contact types.
    for (const auto& group : builder ? builder->groups : decltype(builder->groups){}) {
        if (const Engine::CanvasGroup* g = group.Get();
            g && (!Engine::CanvasGroup::InteractableOf(g->GetGameObject()) ||
                  Engine::CanvasGroup::AlphaOf(g->GetGameObject()) < 1))
            return kWait;
    }
    if (puzzle->Type == MessageType::Chain) {
        const ChainController* chain = Chain();
        if (!chain || !RightEmojiOf(*chain, 0)) return kWait;
        // A chain drawn to its end is being judged (and a wrong one wiped).
        const bool ended =
            !chain->selected.empty() && chain->selected.back().Column == chain->GetLastColumnId();
        return ended ? kWait : std::u16string();
    }
    // Asked every frame: no list is made.
    const auto& cells = Cell::Cells();
    const bool open = std::any_of(cells.begin(), cells.end(), [](const Engine::Ref<Cell>& ref) {
        const Cell* c = ref.Get();
        return c && c->GetGameObject().ActiveInHierarchy() && !HoldsRight(*c);
    });
    return open ? std::u16string() : kWait;
}

std::u16string HintControl::Reason() const {
    const LevelController* controller = LevelController::Instance();
    if (controller && controller->SendEnabled()) return u"Your reply is ready";
    if (const LevelsData::Words* puzzle = CurrentPuzzle();
        puzzle && puzzle->Type == MessageType::FinalEmoji)
        return u"Pick this emoji yourself";
    if (PlayerStatistics::Money() < price) {
        std::u16string text = u"Need ";
        for (char c : std::to_string(price)) text += static_cast<char16_t>(c);
        return text + u" coins";
    }
    return BoardReason();
}

bool HintControl::Buy() {
    if (!Available()) return false;
    const LevelsData::Words* puzzle = CurrentPuzzle();
    const bool chain = puzzle->Type == MessageType::Chain;
    int step = 0;
    if (chain) {
        // The column it links to: a wrong or empty chain starts over from the first.
        const ChainController* c = Chain();
        step = std::max(c ? ChainReach(*c) : 0, 0) + 1;
    } else {
        const std::vector<Cell*> cells = CellsInReadingOrder();
        step = static_cast<int>(std::find_if(cells.begin(), cells.end(),
                                             [](const Cell* c) { return !HoldsRight(*c); }) -
                                cells.begin());
    }
    // Kept with the spending: a board built again gets the step back.
    Rewards::HintBought(price, step);
    ++_bought;
    if (chain)
        ChainStep();
    else
        _step = StartRoutine(CellStep());
    return true;
}

void HintControl::RestoreBought() {
    const std::vector<int> steps = Rewards::HintsOfCurrentPuzzle();
    if (steps.empty()) return;
    const LevelsData::Words* puzzle = CurrentPuzzle();
    if (!puzzle) return;
    if (puzzle->Type == MessageType::Chain) {
        const int column = *std::max_element(steps.begin(), steps.end());
        // One link per step, as the hints drew them.
        for (int i = 0; i <= column; ++i) {
            const ChainController* chain = Chain();
            if (!chain || ChainReach(*chain) >= column) break;
            ChainStep();
        }
        return;
    }
    const std::vector<Cell*> cells = CellsInReadingOrder();
    for (const int step : steps) {
        if (step < 0 || step >= static_cast<int>(cells.size())) continue;
        Cell* cell = cells[static_cast<std::size_t>(step)];
        if (cell->isHolding()) continue;
        for (ControlableLetter* tile : GetScene().FindObjectsOfType<ControlableLetter>()) {
            if (tile->Cell || tile->CorrespondingLetter() != cell->_correctLetter ||
                !Playable(tile->GetGameObject()))
                continue;
            // As a tap puts it there, without the tap's wait.
            cell->OnDrop(tile, tile->GetComponent<DragAndDrop>(), false);
            break;
        }
    }
}

bool HintControl::TapTile(ControlableLetter& tile) {
    Engine::EventSystem* events = Engine::EventSystem::Current();
    return events && events->Submit(tile.GetGameObject());
}

Engine::Routine HintControl::CellStep() {
    _stepping = true;
    const std::vector<Cell*> cells = CellsInReadingOrder();
    auto open =
        std::find_if(cells.begin(), cells.end(), [](const Cell* c) { return !HoldsRight(*c); });
    if (open == cells.end()) {
        _stepping = false;
        co_return;
    }
    Engine::Ref<Cell> target(*open);
    const char16_t letter = (*open)->_correctLetter;
    // Waits until the tapped tile is in (or out of) a cell, or the board moved on.
    auto settle = [](Engine::Ref<ControlableLetter> tile, bool intoCell) {
        const double until = Engine::Time::GameTime() + ClckAnimHandler::_waitTime + kTapTimeout;
        return Engine::WaitUntil([tile, intoCell, until] {
            return !tile || static_cast<bool>(tile->Cell) == intoCell ||
                   Engine::Time::GameTime() > until;
        });
    };
    // A wrong tile in the cell goes back to the pool first.
    if (Cell* cell = target.Get(); cell && cell->isHolding()) {
        Engine::Ref<ControlableLetter> held(cell->HoldedLetter());
        if (held && TapTile(*held)) co_await settle(held, false);
    }
    // The right tile: from the pool, else from a cell where it is wrong.
    ControlableLetter* right = nullptr;
    ControlableLetter* misplaced = nullptr;
    for (ControlableLetter* tile : GetScene().FindObjectsOfType<ControlableLetter>()) {
        if (tile->CorrespondingLetter() != letter || !Playable(tile->GetGameObject())) continue;
        const Cell* in = tile->Cell.Get();
        if (!in && !right) right = tile;
        if (in && !HoldsRight(*in) && !misplaced) misplaced = tile;
    }
    if (!right && misplaced) {
        Engine::Ref<ControlableLetter> ref(misplaced);
        if (TapTile(*misplaced)) co_await settle(ref, false);
        if (ref && !ref->Cell) right = ref.Get();
    }
    // A tap fills the first empty cell in reading order: the target, as
    // every cell before it holds its right tile.
    if (right && target && !target->isHolding()) {
        Engine::Ref<ControlableLetter> ref(right);
        if (TapTile(*right)) co_await settle(ref, true);
    }
    _stepping = false;
}

int HintControl::ChainReach(const ChainController& chain) {
    int reached = -1;
    for (const ChainController::EmojiData& e : chain.selected) {
        const EmojiControllable* emoji = e.Emoji.Get();
        if (!emoji || !emoji->IsRight() || e.Column != reached + 1) return -1;
        reached = e.Column;
    }
    return reached;
}

void HintControl::ChainStep() {
    ChainController* chain = Chain();
    if (!chain) return;
    int reached = ChainReach(*chain);
    if (reached < 0) {
        // Wrong or empty: start over from the right first emoji.
        EmojiControllable* first = RightEmojiOf(*chain, 0);
        if (!first) return;
        chain->ClearAll();
        Engine::PointerEventData press = PointerOver(*first);
        chain->OnPointerDown(press);
        reached = 0;
    } else if (!chain->current || chain->current->Column != reached) {
        // Resume where the chain ends, as a press on its end does.
        EmojiControllable* end = chain->selected.back().Emoji.Get();
        Engine::PointerEventData press = PointerOver(*end);
        chain->OnPointerDown(press);
    }
    if (EmojiControllable* next = RightEmojiOf(*chain, reached + 1)) {
        Engine::PointerEventData over = PointerOver(*next);
        chain->OnDrag(over);
    }
}

void HintControl::Update() {
    // A fresh board of a puzzle that hints were bought for gets them back
    // once it can be played and has come to rest (a cell still sliding in
    // would seat its tile off the cell).
    const LevelBuilder* builder = LevelBuilder::Instance();
    if (LevelBuilder::boardsBuilt != _restoredBoard && builder && !builder->sequence.IsActive() &&
        BoardReason().empty()) {
        _restoredBoard = LevelBuilder::boardsBuilt;
        RestoreBought();
    }
    if (Engine::Input::GetKeyDown(Engine::Key::H)) Buy();
    const std::u16string reason = Reason();
    const bool ready = reason.empty();
    const double now = Engine::Time::GameTime();
    if (reason != _shownReason) _reasonSince = now;
    _shownReason = reason;
    if (ready != _shownReady) {
        _shownReady = ready;
        if (Engine::Button* button = _button.Get()) button->SetInteractable(ready);
        if (Engine::CanvasGroup* look = _look.Get()) look->SetAlpha(ready ? 1 : kGreyAlpha);
    }
    // A short wait (the half second a judged board stays frozen) greys the
    // control without words that would only flash; so does the ending, when
    // no board is coming.
    const GameManager* manager = GameManager::Instance();
    const bool over = manager && manager->ConversationOver();
    const bool quiet = reason == kWait && (over || now - _reasonSince < kQuietWait);
    if (Engine::Text* label = _reason.Get()) {
        const std::u16string shown = quiet ? std::u16string() : reason;
        if (label->GetText() != shown) label->SetText(shown);
    }
}

std::vector<std::string> HintControl::UnwiredParts() const {
    return Engine::Unwired({{"_button", _button}, {"_reason", _reason}, {"_look", _look}});
}
