#pragma once
// LevelController: decides when a letter or emoji puzzle is finished and
// whether it was solved. The builder registers each cell; the cells report
// tiles entering and leaving; when all hold a tile every cell is judged and
// the game manager hears the outcome half a second later. It also owns the
// send control and the switch that freezes tiles between boards. A wrong
// row waits out the tiles' shake and a short cue before it is rebuilt.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine
namespace TAVU::Animations {
class TweenAppendSequence;
}
class Cell;

class LevelController : public Engine::ComponentSingleton<LevelController> {
public:
    // Cells that must hold a tile for the puzzle to end; set by the builder.
    int cellsCountOnLevel = 0;
    // The current puzzle's cells in registration order.
    std::vector<Engine::Ref<Cell>> cells;
    int filledCells = 0;
    // Authored: the send control and its animations (0 on send, 1 on enable).
    Engine::Ref<Engine::Button> _sentButton;
    Engine::Ref<TAVU::Animations::TweenAppendSequence> _tweenAppendSequence;
    // Authored, optional: shown between a wrong full row and its rebuild.
    Engine::Ref<Engine::GameObject> _wrongCue;
    // While false, tiles cannot be moved.
    static inline bool canChangeLetters = true;
    // After a wrong row: the shake, then the cue, then the rebuild.
    static constexpr double kWrongShakeSeconds = 0.4;
    static constexpr double kWrongCueSeconds = 0.9;

    void SetData(Cell* cell);
    void ClearData();
    void Item_OnFilled(bool haveLetter);
    Engine::Routine FinishLevel();
    // The board was built full (every letter pre-placed): it is judged as
    // if the player had placed the last tile.
    void FinishFilledAtBuild();
    // The reply is complete: the send control opens.
    void FilledMessage();
    // The player pressed send.
    void SentMessage();
    // Drops the current puzzle and the ready reply (a skip): no judgement
    // still pending, lists cleared, the send control closed and unbound.
    void AbandonMessage();

    // The send control is there and interactable.
    bool SendEnabled() const;
    std::vector<std::string> UnwiredParts() const override;

protected:
    void OnDestroy() override;

private:
    void ShowWrongCue(bool shown);
    Engine::RoutineHandle _finishing;
    // Our subscription on each registered cell, kept until the cell goes.
    std::vector<std::pair<Engine::Ref<Cell>, Engine::EventToken>> _subscriptions;
};
