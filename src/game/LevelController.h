#pragma once
// LevelController: decides when a letter or emoji puzzle is finished and owns
// the send control. The cells and the send button arrive with the board; for
// now it keeps the counters, the freeze switch and whether sending is open.

#include "src/game/ComponentSingleton.h"

class LevelController : public ComponentSingleton<LevelController> {
public:
    int cellsCountOnLevel = 0;
    int filledCells = 0;
    // While false, tiles cannot be moved.
    static inline bool canChangeLetters = true;

    void ClearData();
    // The reply is complete: sending opens.
    void FilledMessage();
    // The player pressed send.
    void SentMessage();

    bool SendEnabled() const { return _sendEnabled; }

private:
    bool _sendEnabled = false;
};
