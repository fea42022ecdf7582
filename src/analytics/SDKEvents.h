#pragma once
// SDKEvents: the session report. For now it only keeps the session clock:
// when play started and how long the session lasted when it finished.

#include <chrono>

#include "engine/core/Clock.h"

namespace Assets::Code::Tavu {

class SDKEvents {
public:
    static void StartGame(Engine::TimePoint nowUtc);
    static void FinishGame(Engine::TimePoint nowUtc);
    static Engine::TimePoint StartTime();
    // Seconds between StartGame and FinishGame (0 before both ran).
    static double SessionSeconds();
};

}  // namespace Assets::Code::Tavu
