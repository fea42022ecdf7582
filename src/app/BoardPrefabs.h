#pragma once
// The authored puzzle board: the reply line with its send control, the rows
// of cells, the answer pool, the chain containers, the faders and Center,
// plus the templates of every board piece (letter, reverse, word and final
// cells, answer tiles, chain emojis and chain labels). BuildBoardArea makes
// it all under the gameplay screen's board area and hands it to the level
// builder, the level controller and the unit pool.

namespace Engine {
class GameObject;
}

namespace App {

// Animation groups of the answer tile's animator (on its face, Tile/Body/Face).
inline constexpr int kTilePressAnim = 0;  // tapped
inline constexpr int kTilePlaceAnim = 1;  // set down: a pop
inline constexpr int kTileShakeAnim = 2;  // judged wrong
// Animation groups of the tile's lift (on Tile/Body and its LiftShadow).
inline constexpr int kTileLiftAnim = 0;    // picked up: grows, casts a shadow
inline constexpr int kTileSettleAnim = 1;  // let go
// Animation groups of the send control.
inline constexpr int kSendPressAnim = 0;  // pressed
inline constexpr int kSendPulseAnim = 1;  // the reply is ready to send
// Animation group of a chain emoji (on its first child) when it is linked.
inline constexpr int kChainPickAnim = 1;

// Fills boardArea (a node stretched over the bottom of the gameplay screen)
// and wires it into LevelBuilder, LevelController, Pool and the chain
// controller. Call while the scene is being built.
void BuildBoardArea(Engine::GameObject& boardArea);

}  // namespace App
