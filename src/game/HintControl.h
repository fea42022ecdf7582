#pragma once
// HintControl: the hint beside the board. For its price in coins
// (RemoveMoney) it plays one step of the current puzzle through the real
// input path: the right tile into the first cell in reading order that
// lacks it (a wrong tile there goes back to the pool first), the right
// emoji of a pick-one puzzle, the next right link of a chain. Greyed out,
// saying why, while coins are short or the board cannot take a step; never
// on a Gap or the final emoji, which is the player's own pick. The H key
// buys one as a click does. What each bought hint gave is kept with the
// play's earnings: a board built again (after a wrong try, or in a reopened
// game) gets it back without paying again.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace Engine
class ChainController;
class ControlableLetter;

class HintControl : public Engine::Component {
public:
    // Authored.
    int price = 3;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Text> _reason;       // why it is greyed out; empty when ready
    Engine::Ref<Engine::CanvasGroup> _look;  // faded while greyed out

    // Empty when a hint can be bought now, else why not.
    std::u16string Reason() const;
    bool Available() const { return Reason().empty(); }
    // Spends the price and starts the step; false (nothing spent) when not
    // available.
    bool Buy();
    std::vector<std::string> UnwiredParts() const override;
    // A bought step is still playing (its taps wait out the tap animation).
    bool Stepping() const { return _stepping; }
    // Hints bought since the scene started.
    int Bought() const { return _bought; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Why the board cannot take a step now; empty when it can.
    std::u16string BoardReason() const;
    Engine::Routine CellStep();
    void ChainStep();
    // How many columns the chain is right from its first, less one (-1 for
    // none, or a wrong link).
    static int ChainReach(const ChainController& chain);
    void RestoreBought();
    // Taps the tile as a player would, through the event system.
    static bool TapTile(ControlableLetter& tile);

    Engine::RoutineHandle _step;
    bool _stepping = false;
    int _bought = 0;
    // The board (LevelBuilder::boardsBuilt) whose bought hints are back.
    int _restoredBoard = 0;
    std::optional<bool> _shownReady;
    std::u16string _shownReason;
    double _reasonSince = 0;
};
