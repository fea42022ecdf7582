#pragma once
// SoundMute: the player's mute switch. The choice is kept in the preferences
// store and silences the whole mix; the sounds still run their course, so
// nothing in the game behaves differently while muted.

#include <string_view>

#include "engine/core/Event.h"

namespace Engine {
class Prefs;
}

class SoundMute {
public:
    static constexpr std::string_view PrefsKey = "SoundMuted";

    // Reads the stored choice; muteThisRun silences this run without
    // storing anything (until the player toggles).
    static void SetUp(Engine::Prefs* store, bool muteThisRun = false);
    static bool IsMuted();
    // Stores the choice ("1" or "0") and applies it.
    static void SetMuted(bool muted);
    static void Toggle() { SetMuted(!IsMuted()); }
    // Raised with the new state.
    static Engine::Event<bool>& Changed();
    // Unmuted, no store (between tests).
    static void Reset();
};
