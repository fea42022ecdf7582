#pragma once
// Autoplay: runs the game headless with the player bot at the controls,
// frame by frame at the fixed step, and reports each finished conversation
// as one JSON line.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "src/bot/PlayerBot.h"

namespace Engine {
class Scene;
}

namespace Bot {

struct AutoplaySettings {
    int conversations = 1;
    PlayerBot::Settings bot;
    // Give up when nothing has advanced for this many game seconds.
    double stuckSeconds = 120;
};

// One frame of the scene, the bot feeding its input first.
void StepWithBot(Engine::Scene& scene, PlayerBot& bot);

// {"conversation":...,"levelToShow":...,"messages":...,"replies":[...],
//  "gameSeconds":...,"moves":...,"wrongMoves":...,"taps":...,"surprises":...,
//  "stars":...,"coins":...,"hints":...}
std::string RecordJson(const ConversationRecord& record);

// Plays until settings.conversations are finished (0), nothing advances
// for stuckSeconds (1, with a line on err saying where), or a quit signal
// arrives (128 + the signal; see Engine::QuitSignalGuard). Each finished
// conversation is written to out as it ends and flushed.
int RunAutoplay(Engine::Scene& scene, const AutoplaySettings& settings, std::ostream& out,
                std::ostream& err);

}  // namespace Bot
