#pragma once
// LevelBuilder: builds the board of the current puzzle and owns the reply
// line. The board itself is not built yet: a puzzle waits for
// GameManager::FilledWord, Gap puzzles reveal their word at once, and the
// end of a message enables sending.

#include <string>

#include "src/game/ComponentSingleton.h"

class LevelBuilder : public ComponentSingleton<LevelBuilder> {
public:
    // The current puzzle of the message, and how many reply words earlier
    // chain puzzles of the message revealed beyond their own.
    static inline int curWord = 0;
    static inline int AdditionalWordsOffset = 0;

    // Builds the board of puzzle curWord of message levelNumber of the
    // current conversation; past the last puzzle it resets curWord and
    // enables sending.
    void BuildLevel(int levelNumber);
    // Shows the current message's reply with its words hidden.
    void InitialSetUp();
    // Reveals the next reply word (curWord + AdditionalWordsOffset), or word n.
    void FillTextField(int n = -1, bool animated = true);
    void ClearTextField();

    // The reply line as shown.
    const std::u16string& TextField() const { return _textField; }

private:
    std::u16string _textField;
    std::u16string _reply;  // the current message's reply, '+' shown as ' '
    int _revealed = 0;
};
