#pragma once
// Wall-clock time, local and UTC, replaceable in tests.

#include <chrono>
#include <string>

namespace Engine {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
public:
    static TimePoint UtcNow();
    // UTC shifted by the local zone's offset: reads as local wall time.
    static TimePoint LocalNow();

    // Tests: fixed time and zone offset until Restore().
    static void Override(TimePoint utc, std::chrono::seconds localOffset = std::chrono::seconds(0));
    static void Advance(std::chrono::milliseconds by);
    static void Restore();

    // "20261222T193251Z"-style compact UTC stamp (for file names).
    static std::string CompactUtcStamp(TimePoint utc);
};

}  // namespace Engine
