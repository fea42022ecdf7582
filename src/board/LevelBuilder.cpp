#include "src/board/LevelBuilder.h"

#include "src/content/LevelsData.h"
#include "src/game/LevelController.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace {
// Characters of the reply line shown before their word is revealed.
bool ShownFromStart(char16_t c) { return c == u' ' || c == u'.' || c == u',' || c == u'!' || c == u'`'; }
}  // namespace

void LevelBuilder::BuildLevel(int levelNumber) {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    const LevelsData::Message* message = conversation ? conversation->GetMessage(levelNumber) : nullptr;
    if (!message) return;
    // Gap puzzles have no board: their word shows at once.
    while (curWord < static_cast<int>(message->message.size()) &&
           message->message[static_cast<std::size_t>(curWord)].Type == LevelsData::MessageType::Gap) {
        FillTextField(-1, false);
        ++curWord;
    }
    if (curWord >= static_cast<int>(message->message.size())) {
        curWord = 0;
        AdditionalWordsOffset = 0;
        if (LevelController* controller = LevelController::Instance()) controller->FilledMessage();
    }
}

void LevelBuilder::InitialSetUp() {
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    const LevelsData::Message* message = conversation ? conversation->GetMessage(PlayerStatistics::Level()) : nullptr;
    _reply = message ? message->FinalMessage() : std::u16string();
    for (char16_t& c : _reply) {
        if (c == u'+') c = u' ';
    }
    _textField = _reply;
    for (char16_t& c : _textField) {
        if (!ShownFromStart(c)) c = u'_';
    }
    _revealed = 0;
}

void LevelBuilder::FillTextField(int n, bool) {
    const int word = n >= 0 ? n : curWord + AdditionalWordsOffset;
    // Find word number `word` in the reply (split at spaces) and show it.
    int index = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= _reply.size(); ++i) {
        if (i == _reply.size() || _reply[i] == u' ') {
            if (index == word && i <= _textField.size()) {
                for (std::size_t k = start; k < i; ++k) _textField[k] = _reply[k];
                ++_revealed;
                return;
            }
            ++index;
            start = i + 1;
        }
    }
}

void LevelBuilder::ClearTextField() {
    _textField.clear();
    _reply.clear();
    _revealed = 0;
}
