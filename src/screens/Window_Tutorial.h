#pragma once
// Window_Tutorial: a self-closing tutorial overlay (a Window_Menu) holding
// one card per kind of board it can explain. The game manager's tutorial
// counts decide when it opens; on each show it picks the card of the board
// on screen: the current puzzle of the current message, past any Gap.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "src/content/LevelsData.h"
#include "src/screens/Window_Menu.h"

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
    // The holder's, no cards, and each card without its node.
    std::vector<std::string> UnwiredParts() const override;

    // The kind of board on screen at puzzle `word` of message `message`:
    // the first puzzle from there that is not a Gap (Default when none).
    static Kind KindToExplain(const LevelsData* conversation, int message, int word);
    // The card shown now; none while hidden or without cards.
    Engine::GameObject* ShownCard() const;
};

}  // namespace TAVU::WindowsManager
