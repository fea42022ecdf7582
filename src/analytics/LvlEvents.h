#pragma once
// LvlEvents: turns the game manager's level start and finish events into
// level events of EventsManager, timing each level on the local clock. The
// scene hands it the two events to listen to (the game manager's static
// LevelStarted and LevelFinished); it subscribes when it is created.

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace TAVU::Analytics {

class LvlEvents : public Engine::Component {
public:
    // Authored: the events it listens to.
    Engine::Event<int>* levelStarted = nullptr;
    Engine::Event<bool, int, int>* levelFinished = nullptr;

    void LevelStart(int Level);
    void LevelFinished(bool won, int place, int level);
    std::vector<std::string> UnwiredParts() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::TimePoint _lvlStartTime{};
    Engine::EventToken _startToken = 0;
    Engine::EventToken _finishToken = 0;
};

}  // namespace TAVU::Analytics
