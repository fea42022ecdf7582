/*
 * Keeps the start and end of the session in static fields and reports them when the session
 * finishes. StartGame must run first, because FinishGame measures from the stored start.
 */
#include "src/analytics/SDKEvents.h"

#include <chrono>
#include <cstdint>

#include "src/analytics/AttributionEvents.h"
#include "src/progress/PlayerStatistics.h"

namespace Assets::Code::Tavu {

namespace {
// Seconds since 1970-01-01 00:00 UTC, truncated toward zero.
int UnixSeconds(Engine::TimePoint t) {
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}
}  // namespace

void SDKEvents::StartGame(Engine::TimePoint nowUtc) {
    startTime = nowUtc;
}

void SDKEvents::FinishGame(Engine::TimePoint nowUtc) {
    finishTime = nowUtc;
    const int start = UnixSeconds(startTime);
    const int end = UnixSeconds(finishTime);
    // The length is taken from the truncated seconds, so it equals the reported end minus start:
    // 100.9 to 102.1 gives 100, 102 and 2.
    AttributionEvents::SetGameSession(end - start, start, end,
                                      TAVU::PlayerStats::PlayerStatistics::Level());
}

}  // namespace Assets::Code::Tavu
