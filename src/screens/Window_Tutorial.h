#pragma once
// Window_Tutorial: a self-closing tutorial overlay (a Window_Menu) holding
// one card per kind of board it can explain. One identifier opens it for
// several triggers, so on each show it picks the card from the board the
// player is about to meet: the kind whose tutorial count is the finished
// conversation count, when the conversation has such a board, otherwise
// the conversation's first letter or emoji puzzle.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "src/content/LevelsData.h"
#include "src/screens/Window_Menu.h"

class GameManager;

namespace TAVU::WindowsManager {

class Window_Tutorial : public Window_Menu {
public:
    using Kind = LevelsData::MessageType;

    struct Card {
        Kind kind = Kind::Default;
        Engine::Ref<Engine::GameObject> node;
    };
    // Authored: the cards; the first one serves any kind without a card.
    std::vector<Card> cards;

    void Show() override;

    // The kind of board a card should explain for this conversation and
    // finished count, given the game manager's tutorial counts.
    static Kind KindToExplain(const LevelsData* conversation, int finished,
                              const GameManager& counts);
    // The card shown now; none while hidden or without cards.
    Engine::GameObject* ShownCard() const;
};

}  // namespace TAVU::WindowsManager
