#pragma once
// SDKEvents: the session clock. The game manager starts it when it is
// created and finishes it when the application quits, which sends the
// session event to the attribution service.

#include "engine/core/Clock.h"

namespace Assets::Code::Tavu {

class SDKEvents {
public:
    static void StartGame(Engine::TimePoint nowUtc);
    static void FinishGame(Engine::TimePoint nowUtc);

    static inline Engine::TimePoint startTime{};
    static inline Engine::TimePoint finishTime{};
};

}  // namespace Assets::Code::Tavu
