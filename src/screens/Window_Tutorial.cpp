#include "src/screens/Window_Tutorial.h"

#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace TAVU::WindowsManager {

namespace {

bool Has(const LevelsData& conversation, LevelsData::MessageType kind) {
    for (int m = 0; m < conversation.MessageCount(); ++m) {
        for (const LevelsData::Words& words : conversation.GetMessage(m)->message) {
            if (words.Type == kind) return true;
        }
    }
    return false;
}

}  // namespace

Window_Tutorial::Kind Window_Tutorial::KindToExplain(const LevelsData* conversation, int finished,
                                                     const GameManager& counts) {
    if (!conversation) return Kind::Default;
    const std::pair<int, Kind> triggers[] = {
        {counts.WithoutTutorial, Kind::WithoutEmoji},
        {counts.ReverseTutorial, Kind::Reverse},
        {counts.WordReverseTutorial, Kind::SelectEmoji},
        {counts.ChainTutorialLevel, Kind::Chain},
    };
    for (const auto& [count, kind] : triggers) {
        if (count == finished && Has(*conversation, kind)) return kind;
    }
    for (int m = 0; m < conversation->MessageCount(); ++m) {
        for (const LevelsData::Words& words : conversation->GetMessage(m)->message) {
            if (words.Type != Kind::Gap) return words.Type;
        }
    }
    return Kind::Default;
}

void Window_Tutorial::Show() {
    const GameManager* manager = GameManager::Instance();
    const Kind kind = manager ? KindToExplain(PlayerStatistics::CurLevels(),
                                              manager->FinishedBeforeOnScreen(), *manager)
                              : Kind::Default;
    const Card* chosen = nullptr;
    for (const Card& card : cards) {
        if (card.kind == kind && card.node) chosen = &card;
    }
    if (!chosen && !cards.empty()) chosen = &cards.front();
    for (const Card& card : cards) {
        if (Engine::GameObject* node = card.node.Get()) node->SetActive(&card == chosen);
    }
    Window_Menu::Show();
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
