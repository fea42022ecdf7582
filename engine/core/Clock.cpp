/*
 * Reads time from the system clock unless an override is in force, in which case one shared state
 * supplies both the instant and the zone offset.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace Engine {

namespace {
struct ClockState {
    bool overridden = false;
    TimePoint utc{};
    std::chrono::seconds offset{0};
};
ClockState& State() {
    static ClockState state;
    return state;
}
// Looks up the offset in force at that instant, so daylight saving is followed; two hours east of
// UTC gives 7200.
std::chrono::seconds LocalOffset(TimePoint utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}
}  // namespace

TimePoint Clock::UtcNow() {
    const ClockState& s = State();
    return s.overridden ? s.utc : std::chrono::system_clock::now();
}

TimePoint Clock::LocalNow() {
    const ClockState& s = State();
    if (s.overridden) return s.utc + s.offset;
    TimePoint now = std::chrono::system_clock::now();
    return now + LocalOffset(now);
}

void Clock::Override(TimePoint utc, std::chrono::seconds localOffset) {
    State() = {true, utc, localOffset};
}
void Clock::Advance(std::chrono::milliseconds by) {
    // Shows only while overridden, since the readers otherwise ignore this field.
    State().utc += by;
}
void Clock::Restore() {
    State() = ClockState{};
}

std::string Clock::CompactUtcStamp(TimePoint utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // A four-digit year needs 16 characters plus the terminator.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace Engine
