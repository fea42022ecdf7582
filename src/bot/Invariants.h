#pragma once
// Invariants: a debug check of the board and the reply line after a frame,
// for long unattended runs (tools/soak). Turned on by the environment
// variable WORDCHAT_CHECK_INVARIANTS=1 for autoplay; each break is logged as
// an error starting "invariant broken:".
//
// - the level controller's filled count equals its cells holding a tile;
// - every answer tile is in exactly one place: lifted by a drag (its cell
//   still holding it until it lands), else one cell that holds it back, else
//   the pool; no two cells hold the same tile;
// - the reply line is a reveal of the current reply: character for
//   character the reply's own or the mask '_' (emoji markup counted as the
//   '~' it stands for), or empty between messages.

#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Bot {

// The breaks found in the scene as it is now; empty when all hold.
std::vector<std::string> CheckInvariants(const Engine::Scene& scene);

// WORDCHAT_CHECK_INVARIANTS is set to something other than "" or "0".
bool InvariantChecksWanted();

}  // namespace Bot
