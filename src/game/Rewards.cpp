/*
 * Turns play events into coins, stars and the saved record of the current play. Awake subscribes
 * the handlers; each one opens a write batch, calls Sync so that the record belongs to the play
 * now current, then changes and saves it. The paid list and the awarded flag in that record stop a
 * puzzle or a conversation from earning twice.
 */
#include "src/game/Rewards.h"

#include <algorithm>

#include "src/board/LevelBuilder.h"
#include "src/content/LevelsData.h"
#include "src/game/GameManager.h"
#include "src/game/PlayEvents.h"
#include "src/progress/PlayerStatistics.h"
#include "src/progress/RewardsStore.h"

using TAVU::PlayerStats::ConversationEarnings;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::PlayerStats::RewardsStore;
using Step = PlayerStatistics::WriteBatch;

// Integer arithmetic throughout: base 3 with one of two messages skipped is 1.5, computed as
// (2*3*1 + 2) / 4 = 2. With no messages the base is returned unscaled, which also avoids dividing
// by zero.
int Rewards::StarsFor(int wrongMoves, int messages, int skipped) {
    const int base = wrongMoves <= 0 ? 3 : wrongMoves <= 2 ? 2 : 1;
    if (messages <= 0) return base;
    const int played = std::clamp(messages - skipped, 0, messages);
    // base * played / messages, rounded half up.
    return (2 * base * played + messages) / (2 * messages);
}

int Rewards::WrongMoves() {
    return RewardsStore::Current().wrongMoves;
}

// Does nothing while the record matches both conversation and pass. Otherwise a replay of the same
// conversation only takes the new pass number and keeps what was paid and awarded, while any other
// play starts from an empty record.
void Rewards::Sync() {
    const LevelsData* current = PlayerStatistics::CurLevels();
    if (!current) return;
    const int pass = PlayerStatistics::CurCategorieInSequence();
    ConversationEarnings& e = RewardsStore::Current();
    if (e.conversation == current->Id() && e.pass == pass) return;
    if (e.replay && e.conversation == current->Id()) {
        // The replay may start at another finished count than the first play.
        e.pass = pass;
    } else {
        e = ConversationEarnings();
        e.conversation = current->Id();
        e.pass = pass;
    }
    RewardsStore::Save();
}

void Rewards::Awake() {
    Engine::ComponentSingleton<Rewards>::Awake();
    _solved = PlayEvents::PuzzleSolved.Subscribe(*this, [this](Engine::Vec3 p) { OnSolved(p); });
    _failed = PlayEvents::PuzzleFailed.Subscribe(*this, [this] { OnFailed(); });
    _skipped = PlayEvents::MessageSkipped.Subscribe(*this, [this](int m) { OnSkipped(m); });
    _started = GameManager::LevelStarted.Subscribe(*this, [](int) { Sync(); });
    _finished =
        GameManager::LevelFinished.Subscribe(*this, [this](bool, int, int) { OnFinished(); });
}

void Rewards::OnDestroy() {
    // Static, so it would outlive this component and carry over to the next one.
    _starsNotShown = 0;
    PlayEvents::PuzzleSolved.Unsubscribe(_solved);
    PlayEvents::PuzzleFailed.Unsubscribe(_failed);
    PlayEvents::MessageSkipped.Unsubscribe(_skipped);
    GameManager::LevelStarted.Unsubscribe(_started);
    GameManager::LevelFinished.Unsubscribe(_finished);
    Engine::ComponentSingleton<Rewards>::OnDestroy();
}

void Rewards::OnSolved(Engine::Vec3 position) {
    // Paid and its coin in one write: a kill never leaves one without the other.
    Step step;
    Sync();
    ConversationEarnings& e = RewardsStore::Current();
    // The message and the puzzle within it form the key, so solving the same puzzle again in this
    // play adds no coin.
    const std::pair<int, int> puzzle{PlayerStatistics::Level(), LevelBuilder::curWord};
    if (std::find(e.paid.begin(), e.paid.end(), puzzle) != e.paid.end()) return;
    e.paid.push_back(puzzle);
    RewardsStore::Save();
    PlayerStatistics::AddMoney(coinsPerPuzzle, position);
}

void Rewards::OnFailed() {
    Step step;
    Sync();
    ++RewardsStore::Current().wrongMoves;
    RewardsStore::Save();
}

void Rewards::OnSkipped(int message) {
    Step step;
    Sync();
    std::vector<int>& skipped = RewardsStore::Current().skipped;
    if (std::find(skipped.begin(), skipped.end(), message) != skipped.end()) return;
    // Inserted in ascending order: 2 added to {1, 4} gives {1, 2, 4}. The check above keeps a
    // message from counting twice against the stars.
    skipped.insert(std::upper_bound(skipped.begin(), skipped.end(), message), message);
    RewardsStore::Save();
}

void Rewards::OnFinished() {
    const LevelsData* current = PlayerStatistics::CurLevels();
    if (!current) return;
    Step step;
    Sync();
    ConversationEarnings& e = RewardsStore::Current();
    _lastStars =
        StarsFor(e.wrongMoves, current->MessageCount(), static_cast<int>(e.skipped.size()));
    // A replay still gets its own star result in _lastStars, but the stored stars and the total
    // keep those of the first finish.
    _lastCounted = !e.awarded;
    // Once cleared, the next Sync under another pass starts a fresh record that can earn again,
    // unless Restarting sets the flag first.
    e.replay = false;
    if (_lastCounted) {
        e.awarded = true;
        e.stars = _lastStars;
    }
    RewardsStore::Save();
    if (_lastCounted && _lastStars > 0) {
        // Set before AddStars, so code that runs during that call already sees these stars as not
        // yet shown.
        _starsNotShown = _lastStars;
        PlayerStatistics::AddStars(_lastStars);
    }
}

void Rewards::Restarting() {
    // Not synced: the progress already names the next conversation, while
    // the stored state is still the one just finished.
    ConversationEarnings& e = RewardsStore::Current();
    // The paid list and the awarded flag are left alone, so the replay is judged afresh but earns
    // nothing a second time.
    e.wrongMoves = 0;
    e.skipped.clear();
    e.hints.clear();
    e.replay = true;
    RewardsStore::Save();
}

void Rewards::HintBought(int price, int step) {
    Step write;
    Sync();
    // Sync has to come first: a hint added to the previous play's record would be lost when that
    // record is replaced.
    RewardsStore::Current().hints.push_back(
        {PlayerStatistics::Level(), LevelBuilder::curWord, step});
    RewardsStore::Save();
    PlayerStatistics::RemoveMoney(price);
}

// Only reads: on a mismatch it returns an empty list and leaves the record for Sync to update.
std::vector<int> Rewards::HintsOfCurrentPuzzle() {
    std::vector<int> steps;
    const LevelsData* current = PlayerStatistics::CurLevels();
    const ConversationEarnings& e = RewardsStore::Current();
    // Hints of another play (the state not synced yet) are not this board's.
    if (!current || e.conversation != current->Id() ||
        e.pass != PlayerStatistics::CurCategorieInSequence())
        return steps;
    for (const ConversationEarnings::Hint& h : e.hints) {
        if (h.message == PlayerStatistics::Level() && h.puzzle == LevelBuilder::curWord)
            steps.push_back(h.step);
    }
    return steps;
}
