/*
 * Listens to a level start and a level finish event and forwards both to EventsManager. Awake
 * subscribes and keeps the tokens that OnDestroy needs to unsubscribe. The start handler stores
 * the time from which the finish handler computes the duration, so a start has to come before its
 * finish.
 */
#include "src/analytics/LvlEvents.h"

#include <chrono>
#include <string>

#include "engine/scene/Authored.h"
#include "src/analytics/EventsManager.h"

namespace TAVU::Analytics {

void LvlEvents::Awake() {
    // Either event may be left unset; its subscription is then skipped, and OnDestroy makes the
    // same test.
    if (levelFinished) {
        _finishToken = levelFinished->Subscribe(
            *this, [this](bool won, int place, int level) { LevelFinished(won, place, level); });
    }
    if (levelStarted)
        _startToken = levelStarted->Subscribe(*this, [this](int level) { LevelStart(level); });
}

// The listener lives as long as the scene; the events are static, so it
// leaves them with the scene.
void LvlEvents::OnDestroy() {
    if (levelFinished) levelFinished->Unsubscribe(_finishToken);
    if (levelStarted) levelStarted->Unsubscribe(_startToken);
}

std::vector<std::string> LvlEvents::UnwiredParts() const {
    return Engine::Unwired({{"levelStarted", levelStarted}, {"levelFinished", levelFinished}});
}

void LvlEvents::LevelStart(int Level) {
    _lvlStartTime = Engine::Clock::LocalNow();
    EventsManager::Instance()->SendLevelStart(Level, "Level_" + std::to_string(Level), Level, 1,
                                              false, "standart");
}

void LvlEvents::LevelFinished(bool won, int place, int level) {
    // Whole seconds, truncated toward zero.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Engine::Clock::LocalNow() - _lvlStartTime);
    // The place is sent as the progress value, and the level number doubles as the level count. A
    // level that took 61.9 seconds reports 61.
    EventsManager::Instance()->SendLevelFinish(
        level, "Level_" + std::to_string(level), level, 1, won ? "Won" : "Lost",
        static_cast<int>(seconds.count()), place, false, "standart");
}

}  // namespace TAVU::Analytics
