#pragma once
// The authored rewards: the header's star and coin counters, the hint
// control beside the board, the stars on the result card, and the Rewards
// component that pays them out.

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace App {

// After the header, the board and the result card are built; the layer the
// coins fly on goes over everything built so far.
void BuildRewards(Engine::Scene& scene, Engine::GameObject& game, Engine::GameObject& canvas);

}  // namespace App
