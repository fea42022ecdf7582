/*
 * Runs one puzzle from registration to verdict. SetData adds each cell and listens to its
 * OnFilled; those reports move filledCells, and when it reaches cellsCountOnLevel the FinishLevel
 * routine starts. That routine judges the cells, raises the play event, freezes the tiles, clears
 * the lists, waits, and hands the result to GameManager::FilledWord. The tiles stay frozen until
 * the next SetData.
 */
#include "src/game/LevelController.h"

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "src/board/Cell.h"
#include "src/board/LevelBuilder.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/game/GameManager.h"
#include "src/game/PlayEvents.h"

void LevelController::SetData(Cell* cell) {
    canChangeLetters = true;
    ShowWrongCue(false);
    cells.emplace_back(cell);
    // Subscriptions on destroyed cells are of no use any more.
    std::erase_if(_subscriptions, [](const auto& s) { return !s.first; });
    _subscriptions.emplace_back(cell, cell->OnFilled.Subscribe(*this, [this](bool haveLetter) {
        Item_OnFilled(haveLetter);
    }));
}

void LevelController::ClearData() {
    cellsCountOnLevel = 0;
    filledCells = 0;
    cells.clear();
}

void LevelController::Item_OnFilled(bool haveLetter) {
    if (haveLetter) {
        ++filledCells;
        // With three cells to fill, the third tile starts the judgement; a tile taken out first
        // brings the count back to 2, so the row must be completed again.
        if (filledCells == cellsCountOnLevel) _finishing = StartRoutine(FinishLevel());
        return;
    }
    --filledCells;
}

// Raises its event before anything moves the game on, because listeners read the current puzzle
// from LevelBuilder::curWord.
Engine::Routine LevelController::FinishLevel() {
    bool solved = true;
    Engine::Vec3 centre;
    int counted = 0;
    for (const Engine::Ref<Cell>& ref : cells) {
        Cell* cell = ref.Get();
        // A destroyed cell neither fails the puzzle nor counts towards the centre.
        if (!cell) continue;
        cell->ChangeHoldedLetterBackgroundColor(true);
        if (!cell->IsHoldingRight) solved = false;
        centre = centre + cell->GetTransform().Position();
        ++counted;
    }
    if (solved)
        PlayEvents::PuzzleSolved.Raise(counted ? centre * (1.0f / static_cast<float>(counted))
                                               : centre);
    else
        PlayEvents::PuzzleFailed.Raise();
    canChangeLetters = false;
    if (solved) {
        if (LevelBuilder* builder = LevelBuilder::Instance())
            builder->FillTextField(std::nullopt, true);
    }
    // Cleared before the wait, so the next board starts from empty lists and counts.
    ClearData();
    if (solved) {
        co_await Engine::WaitSeconds(0.5);
    } else {
        // The wrong tiles shake first (their red outline came with the
        // judgement), then the cue says what happened before the same
        // puzzle comes back.
        co_await Engine::WaitSeconds(kWrongShakeSeconds);
        // The cue stays up past the wait, until SetData or AbandonMessage hides it.
        ShowWrongCue(true);
        co_await Engine::WaitSeconds(kWrongCueSeconds);
    }
    if (GameManager* manager = GameManager::Instance()) manager->FilledWord(solved);
}

void LevelController::FinishFilledAtBuild() {
    // Stops a judgement that the last pre-placed tile may have started already; two running would
    // report the puzzle twice.
    StopRoutine(_finishing);
    _finishing = StartRoutine(FinishLevel());
}

void LevelController::ShowWrongCue(bool shown) {
    if (Engine::GameObject* cue = _wrongCue.Get(); cue && cue->ActiveSelf() != shown)
        cue->SetActive(shown);
}

void LevelController::FilledMessage() {
    if (Engine::Button* button = _sentButton.Get()) {
        button->SetInteractable(true);
        button->AddListener(*this, [this] { SentMessage(); });
    }
    if (auto* animation = Engine::Authored(_tweenAppendSequence, *this, "_tweenAppendSequence"))
        animation->PlayAnim(1);
}

void LevelController::SentMessage() {
    if (auto* animation = Engine::Authored(_tweenAppendSequence, *this, "_tweenAppendSequence"))
        animation->PlayAnim(0);
    // Closed before the flow goes on: the next message may open it again at
    // once (one made only of Gap puzzles is complete as soon as it is built).
    if (Engine::Button* button = _sentButton.Get()) {
        // FilledMessage adds a listener on each call, so one left here would make the next press
        // send twice.
        button->RemoveAllListeners();
        button->SetInteractable(false);
    }
    if (GameManager* manager = GameManager::Instance()) manager->FilledMessage();
}

void LevelController::AbandonMessage() {
    // Stopped first, or the routine could still wake after the skip and report the dropped puzzle
    // to the game manager.
    StopRoutine(_finishing);
    _finishing = {};
    ShowWrongCue(false);
    ClearData();
    if (Engine::Button* button = _sentButton.Get()) {
        button->RemoveAllListeners();
        button->SetInteractable(false);
    }
}

bool LevelController::SendEnabled() const {
    const Engine::Button* button = _sentButton.Get();
    return button && button->Interactable();
}

void LevelController::OnDestroy() {
    // The callbacks capture this controller, so cells that outlive it must be unsubscribed.
    for (auto& [cell, token] : _subscriptions) {
        if (Cell* c = cell.Get()) c->OnFilled.Unsubscribe(token);
    }
    _subscriptions.clear();
    Engine::ComponentSingleton<LevelController>::OnDestroy();
}

std::vector<std::string> LevelController::UnwiredParts() const {
    return Engine::Unwired(
        {{"_sentButton", _sentButton}, {"_tweenAppendSequence", _tweenAppendSequence}});
}
