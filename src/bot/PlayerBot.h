#pragma once
// PlayerBot: plays the game the way a person does, through the pointer:
// it closes tutorial overlays with a tap, solves the puzzle on the board,
// presses send once the reply is complete and closes the result screen. It
// reads the scene to decide and never calls game operations. It also keeps
// the record of each conversation it plays (what it sent, how long it took,
// its moves) and notices when nothing advances.
//
// Drive it around each frame of the scene: BeforeFrame() feeds this frame's
// input, AfterFrame() watches what the frame did.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "src/bot/GameParts.h"
#include "src/bot/PointerGesture.h"
#include "src/bot/PuzzleSolver.h"

namespace Engine {
class Scene;
}

namespace Bot {

// One conversation as the bot played it.
struct ConversationRecord {
    std::string conversation;  // content id, "conversations/mum"
    int levelToShow = 0;
    int messages = 0;
    std::vector<std::u16string> replies;  // as posted to the chat, markup included
    double gameSeconds = 0;
    int moves = 0;
    int wrongMoves = 0;
    int taps = 0;  // moves made by tapping rather than dragging
    // Changes of the record over the conversation: stars added, the coin
    // balance (earned less spent), and the hints bought.
    int stars = 0;
    int coins = 0;
    int hints = 0;
    // Pieces that did not end where the bot meant them to: the game did not
    // do what its rules say (or the bot misread it). 0 in a sound game.
    int surprises = 0;
    // Objects in the scene when the conversation was reported (autoplay
    // fills it in; -1 leaves it out): flat over a long game unless
    // something piles up.
    int sceneObjects = -1;
};

// An Object so that its handlers are bound to its life.
class PlayerBot : public Engine::Object {
public:
    struct Settings {
        std::uint64_t seed = 1;
        Habits habits;
    };

    PlayerBot(Engine::Scene& scene, Settings settings);
    ~PlayerBot() override;

    void BeforeFrame();
    void AfterFrame();

    // Conversations whose result screen has opened since the last call.
    std::vector<ConversationRecord> TakeFinished();
    // Game seconds since anything advanced (a word revealed, a puzzle or a
    // message moved on, a screen opened or closed, a reply sent).
    double SecondsSinceAdvance() const;
    // Where play stands, for a report: conversation, message and puzzle.
    std::string Where() const;

private:
    enum class Situation { Waiting, Overlay, Result, Send, Board };
    Situation Look() const;
    void Act(Situation situation);
    void Start(PointerGesture gesture, double settleSeconds);
    // Taps the hint control when the habit says so and one is for sale.
    bool MaybeBuyHint();
    double Reaction(Situation situation);
    void OnLevelStarted(int levelToShow);
    void WatchReplies();
    void WatchResult();
    void WatchAdvance();

    Engine::Scene& _scene;
    GameParts _parts;
    Engine::RandomGenerator _rng;
    Habits _habits;

    std::optional<PointerGesture> _gesture;
    double _settleAfterGesture = 0;
    bool _checkMove = false;    // a board move waits to be checked once settled
    bool _moveCovered = false;  // an overlay came up over the board meanwhile
    double _busyUntil = 0;
    Situation _lastSituation = Situation::Waiting;
    std::unique_ptr<PuzzleSolver> _solver;
    std::optional<LevelsData::MessageType> _solverKind;

    std::optional<ConversationRecord> _current;
    double _currentStart = 0;
    int _starsAtStart = 0, _moneyAtStart = 0;
    bool _resultSeen = false;
    std::size_t _repliesSeen = 0;
    std::vector<ConversationRecord> _finished;

    // What counts as play advancing, as last seen.
    struct Progress {
        const LevelsData* conversation = nullptr;
        int finished = 0, message = 0, puzzle = 0;
        bool overlay = false, result = false, sendable = false;
        std::size_t replies = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress _progress;
    std::u16string _replyLine;
    double _lastAdvance = 0;

    Engine::EventToken _levelStarted{};
};

}  // namespace Bot
