#pragma once
// Rewards: the game's small reward loop on the progress store. Each solved
// puzzle earns a coin (AddMoney with the board's position), once per puzzle
// of a pass through a conversation; each finished conversation earns 1 to 3
// stars from its wrong moves (AddStars), once, also across RESTART and a
// reopened game. What the conversation has earned so far is kept beside
// the record (RewardsStore), written with it in one write per step.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentSingleton.h"

class Rewards : public Engine::ComponentSingleton<Rewards> {
public:
    // Authored.
    int coinsPerPuzzle = 1;

    // 3 with no wrong move, 2 with one or two, 1 with more. A skipped message
    // earns nothing: the stars shrink with the share of messages skipped
    // (rounded), down to 0 when every message was skipped.
    static int StarsFor(int wrongMoves, int messages, int skipped);

    // The conversation that ended last: its stars, and whether they were
    // added to the total (false when it had already earned them).
    int LastStars() const { return _lastStars; }
    bool LastCounted() const { return _lastCounted; }
    // Wrong moves of the conversation played last (the current one, or the
    // one just finished until the next starts).
    static int WrongMoves();

    // Stars added to the total that the result card has not filled yet:
    // the header counts each star as the card fills it.
    static int StarsNotShownYet() { return _starsNotShown; }
    static void StarShown() { _starsNotShown = _starsNotShown > 0 ? _starsNotShown - 1 : 0; }
    static void AllStarsShown() { _starsNotShown = 0; }

    // The result screen's RESTART, before the conversation just finished
    // starts again: a fresh play of it, whose stars were already given.
    void Restarting();

    // A hint bought for the current puzzle: spends its price and keeps the
    // step it gave (a cell in reading order, a chain column) in one write.
    static void HintBought(int price, int step);
    // The steps the hints bought for the current puzzle in this play gave,
    // in order of purchase: a board built again (after a wrong try, or in a
    // reopened game) gets them back for free.
    static std::vector<int> HintsOfCurrentPuzzle();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Makes the stored state the one of the play now current.
    static void Sync();
    void OnSolved(Engine::Vec3 position);
    void OnFailed();
    void OnSkipped(int message);
    void OnFinished();

    Engine::EventToken _solved = 0, _failed = 0, _skipped = 0, _started = 0, _finished = 0;
    static inline int _starsNotShown = 0;
    int _lastStars = 0;
    bool _lastCounted = false;
};
