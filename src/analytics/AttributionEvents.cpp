/*
 * Sends the install and session events through the attribution client that AnalyticsServices hands
 * out at each call. Neither method keeps state. Each event carries the device identifier, and the
 * numbers travel as decimal text because TextParams pairs names with strings.
 */
#include "src/analytics/AttributionEvents.h"

#include <string>

#include "engine/device/Device.h"
#include "src/analytics/AnalyticsClients.h"

using TAVU::Analytics::AnalyticsServices;
using TAVU::Analytics::TextParams;

namespace Assets::Code::Tavu {

void AttributionEvents::SetInstallAppEvent() {
    AnalyticsServices::Attribution().SendEvent(
        "install_app", TextParams{{"deviceId", Engine::Device::DeviceId()}});
}

void AttributionEvents::SetGameSession(int gameSessionUnixTime, int gameStartUnixTime,
                                       int gameEndUnixTime, int leaveLevelNember) {
    // The session time is a length in seconds, not a date: SDKEvents passes end minus start, so
    // 1000 and 1090 give "90".
    AnalyticsServices::Attribution().SendEvent(
        "game_session_time", TextParams{{"deviceId", Engine::Device::DeviceId()},
                                        {"af_event_start", std::to_string(gameStartUnixTime)},
                                        {"af_event_end", std::to_string(gameEndUnixTime)},
                                        {"session_time", std::to_string(gameSessionUnixTime)},
                                        {"af_level", std::to_string(leaveLevelNember)}});
}

}  // namespace Assets::Code::Tavu
