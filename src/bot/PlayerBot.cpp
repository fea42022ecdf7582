/*
 * Plays the game through pointer input and keeps a record of each conversation. BeforeFrame feeds
 * the running gesture or, once _busyUntil has passed, looks at the screen, waits out a reaction
 * time and acts. AfterFrame closes a finished gesture and watches for replies, the result screen
 * and signs of progress. The two belong on either side of each game frame. One gesture runs at a
 * time, and _checkMove ties a board move to the check made after it has settled. Waits are in game
 * time.
 */
#include "src/bot/PlayerBot.h"

#include <sstream>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/board/LevelBuilder.h"
#include "src/bot/BoardReading.h"
#include "src/game/GameManager.h"
#include "src/game/HintControl.h"
#include "src/game/LevelController.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"
#include "src/screens/Window_Menu.h"
#include "src/screens/Window_Result.h"

using TAVU::PlayerStats::PlayerStatistics;
using TAVU::WindowsManager::IWindow;
using TAVU::WindowsManager::Window_Menu;
using TAVU::WindowsManager::Window_Result;
using TAVU::WindowsManager::WindowManager;

namespace Bot {

namespace {

// Game seconds to let a tap on a screen or a button land before looking again.
constexpr double kButtonSettle = 0.1;
// Where the pointer rests between touches: off the screen, as with a
// finger lifted away (and the event system finds nothing under it).
constexpr Engine::Vec2 kFingerAway{-10000, -10000};
// How long to wait before looking again when the board offers nothing.
constexpr double kIdleLook = 0.1;

bool Shown(const IWindow* window) {
    const Engine::GameObject* holder = window ? window->WindowHolder() : nullptr;
    return holder && holder->ActiveInHierarchy() && !holder->IsDestroyed();
}

// A node without a rect falls back to its transform's position.
Engine::Vec2 CenterOf(const Engine::GameObject& node) {
    const Engine::RectTransform* rect = node.GetRectTransform();
    return rect ? rect->WorldRect().Center() : node.GetTransform().Position().XY();
}

const Window_Menu* OpenOverlay(const GameParts& parts) {
    if (const WindowManager* windows = parts.windows.Get()) {
        for (const auto& ref : windows->_windows) {
            // The cast gives null both for an empty reference and for a window of another type, so
            // both are passed over.
            if (const auto* menu = dynamic_cast<const Window_Menu*>(ref.Get()); menu && Shown(menu))
                return menu;
        }
    }
    return nullptr;
}

const Window_Result* OpenResult(const GameParts& parts) {
    if (const WindowManager* windows = parts.windows.Get()) {
        for (const auto& ref : windows->_windows) {
            if (const auto* result = dynamic_cast<const Window_Result*>(ref.Get());
                result && Shown(result)) {
                return result;
            }
        }
    }
    return nullptr;
}

double Uniform(Engine::RandomGenerator& rng, double low, double high) {
    return low + (high - low) * rng.NextDouble();
}

}  // namespace

PlayerBot::PlayerBot(Engine::Scene& scene, Settings settings)
    : _scene(scene), _rng(settings.seed), _habits(settings.habits) {
    // The handler captures this, so the destructor has to unsubscribe it before the bot goes away.
    _levelStarted = GameManager::LevelStarted.Subscribe(
        *this, [this](int levelToShow) { OnLevelStarted(levelToShow); });
    Engine::Input::SetPointerPosition(kFingerAway);
}

PlayerBot::~PlayerBot() {
    GameManager::LevelStarted.Unsubscribe(_levelStarted);
}

// The order is a priority: an overlay or result screen is dealt with before the board beneath it,
// and a reply ready to send before any further puzzle move.
PlayerBot::Situation PlayerBot::Look() const {
    if (OpenOverlay(_parts)) return Situation::Overlay;
    if (OpenResult(_parts)) return Situation::Result;
    const LevelController* controller = _parts.controller.Get();
    if (controller && controller->SendEnabled()) return Situation::Send;
    if (const auto kind = CurrentPuzzleKind(); kind && BoardAtRest(_parts, *kind))
        return Situation::Board;
    return Situation::Waiting;
}

double PlayerBot::Reaction(Situation situation) {
    switch (situation) {
        case Situation::Overlay:
            return Uniform(_rng, 0.3, 0.8);
        case Situation::Result:
            return Uniform(_rng, 0.5, 1.2);
        // Sometimes before the last word has finished typing.
        case Situation::Send:
            return Uniform(_rng, 0.1, 1.2);
        case Situation::Board:
            return Uniform(_rng, 0.2, 0.5);
        case Situation::Waiting:
            break;
    }
    // Waiting needs no pause: BeforeFrame returns before asking for one.
    return 0;
}

void PlayerBot::BeforeFrame() {
    _parts.Refresh(_scene);
    // A gesture under way takes one step per frame and holds back everything else, including the
    // check of the last move.
    if (_gesture) {
        _gesture->FeedFrame();
        return;
    }
    const double now = Engine::Time::GameTime();
    if (now < _busyUntil) return;
    // Runs only after the settle time has passed, so the tiles are compared once they have had
    // time to land.
    if (_checkMove) {
        _checkMove = false;
        // Ask the solver even when the move was covered, so that its stored expectations are used
        // up and do not carry over to the next check.
        const int surprises = _solver ? _solver->CheckLastMove() : 0;
        // A tutorial overlay that opens mid-drag takes the drop: no surprise.
        if (_current && !_moveCovered) _current->surprises += surprises;
        _moveCovered = false;
    }
    const Situation situation = Look();
    if (situation == Situation::Waiting) {
        // Remembering the wait means that the next situation counts as new, even if it is the same
        // kind as before, and gets its own reaction pause.
        _lastSituation = situation;
        return;
    }
    // Something new on screen: take it in first.
    if (situation != _lastSituation) {
        // A board first seen at 10.0 with a reaction of 0.3 is left alone until 10.3; if it is
        // still there, Act runs. Later moves on the same board skip this pause and wait only for
        // their settle time.
        _lastSituation = situation;
        _busyUntil = now + Reaction(situation);
        return;
    }
    Act(situation);
}

// Looks its target up again, since Look reports only the kind of situation. If the target has no
// button to press, nothing starts and the next frame tries again.
void PlayerBot::Act(Situation situation) {
    const double now = Engine::Time::GameTime();
    switch (situation) {
        case Situation::Overlay:
            if (const Window_Menu* overlay = OpenOverlay(_parts)) {
                Start(PointerGesture::Tap(CenterOf(*overlay->WindowHolder())), kButtonSettle);
            }
            return;
        case Situation::Result:
            if (const Window_Result* result = OpenResult(_parts); result && result->_closeResult) {
                Start(PointerGesture::Tap(CenterOf(result->_closeResult->GetGameObject())),
                      kButtonSettle);
            }
            return;
        case Situation::Send:
            if (const LevelController* controller = _parts.controller.Get();
                controller && controller->_sentButton) {
                Start(PointerGesture::Tap(CenterOf(controller->_sentButton->GetGameObject())),
                      kButtonSettle);
            }
            return;
        case Situation::Board: {
            // True means the hint has used this turn, by a tap or by a wait, so no move may be
            // planned on top of it.
            if (MaybeBuyHint()) return;
            const std::optional<LevelsData::MessageType> kind = CurrentPuzzleKind();
            // The solver is kept while the kind stays the same, since it remembers the last move
            // between calls. That move has already been checked in BeforeFrame by the time the
            // solver is replaced here.
            if (kind != _solverKind) {
                _solverKind = kind;
                _solver = kind ? MakeSolver(*kind) : nullptr;
            }
            std::optional<BotMove> move =
                _solver ? _solver->NextMove(_parts, _rng, _habits) : std::nullopt;
            if (!move) {
                // Wait a little instead of reading and planning the same board again on each
                // frame.
                _busyUntil = now + kIdleLook;
                return;
            }
            if (_current) {
                ++_current->moves;
                if (move->wrong) ++_current->wrongMoves;
                if (!move->gesture.IsDrag()) ++_current->taps;
            }
            // Set for every board move, but not for button taps or hints, which leave the solver
            // nothing to compare.
            _checkMove = true;
            // A moment to pick the next tile.
            Start(std::move(move->gesture), move->settleSeconds + Uniform(_rng, 0.03, 0.15));
            return;
        }
        case Situation::Waiting:
            return;
    }
}

bool PlayerBot::MaybeBuyHint() {
    if (_habits.hintChance <= 0) return false;
    // Looked up here because Refresh does not fill this part, and only after the habit check, so a
    // bot that buys no hints never pays for the search.
    if (!_parts.hint) _parts.hint = _scene.FindObjectOfType<HintControl>();
    const HintControl* hint = _parts.hint.Get();
    if (hint && hint->Stepping()) {
        // Its taps are still moving tiles: look again once they have.
        _busyUntil = Engine::Time::GameTime() + kIdleLook;
        return true;
    }
    if (!hint || !hint->_button || !hint->Available()) return false;
    // Drawn once per turn on the board while a hint can be had: a hintChance of 0.1 buys on about
    // one such turn in ten.
    if (_rng.NextDouble() >= _habits.hintChance) return false;
    if (_current) ++_current->hints;
    Start(PointerGesture::Tap(CenterOf(hint->_button->GetGameObject())), kButtonSettle);
    return true;
}

void PlayerBot::Start(PointerGesture gesture, double settleSeconds) {
    _gesture = std::move(gesture);
    // The first step goes in at once, so the touch begins in this very frame; BeforeFrame feeds
    // the rest.
    _gesture->FeedFrame();
    // Counted from the end of the gesture, not from here: AfterFrame adds it once the gesture is
    // done.
    _settleAfterGesture = settleSeconds;
}

void PlayerBot::AfterFrame() {
    // The frame just run may have destroyed or created parts, so look again before the watchers
    // read them.
    _parts.Refresh(_scene);
    if (_gesture && _gesture->Done()) {
        _gesture.reset();
        // The finger leaves the glass: nothing is under it until the next touch.
        Engine::Input::SetPointerPosition(kFingerAway);
        _busyUntil = Engine::Time::GameTime() + _settleAfterGesture;
    }
    // Noted on each frame, because an overlay may open and close again before the move is checked.
    if (_checkMove && (OpenOverlay(_parts) || OpenResult(_parts))) _moveCovered = true;
    // Replies go first: one posted in the same frame as the result must reach the record before
    // WatchResult moves it away, and WatchAdvance reads the count updated here.
    WatchReplies();
    WatchResult();
    WatchAdvance();
}

void PlayerBot::OnLevelStarted(int levelToShow) {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    ConversationRecord record;
    record.conversation = conversation ? conversation->Id() : std::string();
    record.levelToShow = levelToShow;
    record.messages = conversation ? conversation->MessageCount() : 0;
    // Replaces a record still open, so a conversation left before its result never reaches
    // _finished.
    _current = std::move(record);
    _currentStart = Engine::Time::GameTime();
    // Totals are kept so that WatchResult can take the difference: 40 stars now and 43 at the
    // result make 3.
    _starsAtStart = PlayerStatistics::TotalStars();
    _moneyAtStart = PlayerStatistics::Money();
}

void PlayerBot::WatchReplies() {
    const MessagerController* chat = _parts.chat.Get();
    if (!chat) return;
    const auto& replies = chat->PostedReplies();
    if (replies.size() < _repliesSeen) _repliesSeen = 0;  // the chat was emptied
    for (; _repliesSeen < replies.size(); ++_repliesSeen) {
        // With no open record the reply is still counted as seen, so it is not credited to a later
        // conversation.
        if (_current) _current->replies.push_back(replies[_repliesSeen]);
    }
}

void PlayerBot::WatchResult() {
    const bool shown = OpenResult(_parts) != nullptr;
    // Acts only on the frame where the result first appears; without _resultSeen, a screen that
    // stays open would be taken as new each frame.
    if (shown && !_resultSeen && _current) {
        _current->gameSeconds = Engine::Time::GameTime() - _currentStart;
        _current->stars = PlayerStatistics::TotalStars() - _starsAtStart;
        _current->coins = PlayerStatistics::Money() - _moneyAtStart;
        _finished.push_back(std::move(*_current));
        _current.reset();
    }
    _resultSeen = shown;
}

void PlayerBot::WatchAdvance() {
    Progress now;
    now.conversation = PlayerStatistics::CurLevels();
    now.finished = PlayerStatistics::CurCategorieInSequence();
    now.message = PlayerStatistics::Level();
    now.puzzle = LevelBuilder::curWord;
    now.overlay = OpenOverlay(_parts) != nullptr;
    now.result = OpenResult(_parts) != nullptr;
    now.replies = _repliesSeen;
    const LevelController* controller = _parts.controller.Get();
    now.sendable = controller && controller->SendEnabled();
    const LevelBuilder* builder = _parts.builder.Get();
    const std::u16string* line =
        builder && builder->Reply()._textField ? &builder->Reply()._textField->GetText() : nullptr;
    // Any difference counts as an advance, even a step back. When there is no text field the last
    // known line is kept, so its absence alone is not taken for a change.
    if (now != _progress || (line && *line != _replyLine)) {
        _progress = now;
        if (line) _replyLine = *line;
        _lastAdvance = Engine::Time::GameTime();
    }
}

std::vector<ConversationRecord> PlayerBot::TakeFinished() {
    // Leaves the list empty, so each record is handed out once.
    return std::exchange(_finished, {});
}

double PlayerBot::SecondsSinceAdvance() const {
    return Engine::Time::GameTime() - _lastAdvance;
}

std::string PlayerBot::Where() const {
    std::ostringstream out;
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    if (!conversation) return "no conversation";
    out << conversation->Id();
    const int level = PlayerStatistics::Level();
    out << ", message " << level + 1 << " of " << conversation->MessageCount();
    const LevelsData::Message* message = conversation->GetMessage(level);
    // Past the last message there is none to describe, so the text ends with the position.
    if (!message) return out.str();
    const int puzzles = static_cast<int>(message->message.size());
    const int word = LevelBuilder::curWord;
    // curWord can lie outside this message's puzzles; the puzzle part is then left out.
    if (word >= 0 && word < puzzles) {
        const LevelsData::Words& puzzle = message->message[static_cast<std::size_t>(word)];
        out << ", puzzle " << word + 1 << " of " << puzzles << " (" << MessageTypeName(puzzle.Type)
            << " '" << Engine::Utf16ToUtf8(puzzle.StoredFinalWord()) << "')";
    }
    // Checked before the overlay here, so with both open the result is the one named, whereas Look
    // puts the overlay first.
    if (OpenResult(_parts))
        out << ", on the result screen";
    else if (OpenOverlay(_parts))
        out << ", under a tutorial overlay";
    else if (const LevelController* c = _parts.controller.Get(); c && c->SendEnabled()) {
        out << ", reply ready to send";
    }
    return out.str();
}

}  // namespace Bot
