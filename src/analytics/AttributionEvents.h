#pragma once
// AttributionEvents: the two events of the install-attribution service,
// keyed by the device identifier.

namespace Assets::Code::Tavu {

class AttributionEvents {
public:
    // "install_app"; kept for an install report, nothing in the game sends it.
    static void SetInstallAppEvent();
    // "game_session_time".
    static void SetGameSession(int gameSessionUnixTime, int gameStartUnixTime, int gameEndUnixTime,
                               int leaveLevelNember);
};

}  // namespace Assets::Code::Tavu
