#include "src/game/LevelController.h"

#include "src/game/GameManager.h"

void LevelController::ClearData() {
    cellsCountOnLevel = 0;
    filledCells = 0;
}

void LevelController::FilledMessage() { _sendEnabled = true; }

void LevelController::SentMessage() {
    if (!_sendEnabled) return;
    _sendEnabled = false;
    if (GameManager* manager = GameManager::Instance()) manager->FilledMessage();
}
