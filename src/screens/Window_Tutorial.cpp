/*
 * Chooses the tutorial card for the board on screen, then lets Window_Menu open the overlay and
 * wait for the tap that closes it. Show gets the kind from KindToExplain, using the current
 * conversation, message and puzzle, and leaves only the chosen card's node active. ShownCard keeps
 * no record of that choice but reads it back from the nodes.
 */
#include "src/screens/Window_Tutorial.h"

#include <algorithm>
#include <string>

#include "engine/scene/Authored.h"

#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace TAVU::WindowsManager {

Window_Tutorial::Kind Window_Tutorial::KindToExplain(const LevelsData* conversation, int message,
                                                     int word) {
    const LevelsData::Message* m = conversation ? conversation->GetMessage(message) : nullptr;
    if (!m) return Kind::Default;
    // A negative `word` starts at 0, and one past the end skips the loop and gives Default. With
    // Gap, Gap, then another kind, `word` 0 returns the kind at index 2.
    for (std::size_t i = static_cast<std::size_t>(std::max(word, 0)); i < m->message.size(); ++i) {
        if (m->message[i].Type != Kind::Gap) return m->message[i].Type;
    }
    return Kind::Default;
}

void Window_Tutorial::Show() {
    const Kind kind = KindToExplain(PlayerStatistics::CurLevels(), PlayerStatistics::Level(),
                                    GameManager::CurrentPuzzle());
    const Card* chosen = nullptr;
    for (const Card& card : cards) {
        // There is no break, so the last matching card wins. One without a node is passed over,
        // which leaves the first card as the fallback.
        if (card.kind == kind && card.node) chosen = &card;
    }
    if (!chosen && !cards.empty()) chosen = &cards.front();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card& card = cards[i];
        const std::string field = "cards[" + std::to_string(i) + "].node";
        // Compares addresses, not kinds, so a second card of the same kind stays off.
        if (Engine::GameObject* node = Engine::Authored(card.node, *this, field.c_str()))
            node->SetActive(&card == chosen);
    }
    Window_Menu::Show();
}

std::vector<std::string> Window_Tutorial::UnwiredParts() const {
    std::vector<std::string> parts = IWindow::UnwiredParts();
    if (cards.empty()) parts.emplace_back("cards");
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i].node) parts.push_back("cards[" + std::to_string(i) + "].node");
    }
    return parts;
}

Engine::GameObject* Window_Tutorial::ShownCard() const {
    const Engine::GameObject* holder = WindowHolder();
    if (!holder || !holder->ActiveSelf()) return nullptr;
    for (const Card& card : cards) {
        if (Engine::GameObject* node = card.node.Get(); node && node->ActiveSelf()) return node;
    }
    return nullptr;
}

}  // namespace TAVU::WindowsManager
