#include "src/game/GameManager.h"

#include "engine/core/Clock.h"
#include "src/analytics/SDKEvents.h"
#include "src/board/LevelBuilder.h"
#include "src/content/EmojiesDictionary.h"
#include "src/content/LevelsData.h"
#include "src/game/LevelController.h"
#include "src/game/LocalNotifications.h"
#include "src/game/PlayEvents.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"

using Assets::Code::Tavu::SDKEvents;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::WindowsManager::WindowManager;
using TAVU::WindowsManager::Windows;

// Each step of the flow below reaches the disk as one write of the record.
using Step = PlayerStatistics::WriteBatch;

void GameManager::Awake() {
    Engine::ComponentSingleton<GameManager>::Awake();
    SDKEvents::StartGame(Engine::Clock::UtcNow());
    LocalNotifications::Initialise();
}

void GameManager::Start() {
    Step step;
    if (!PlayerStatistics::CurLevels()) {
        InitialSetUp();
        StartRoutine(DoStartTutorial(1.5f, Windows::Menu));
    }
    if (LevelBuilder* builder = LevelBuilder::Instance()) builder->InitialSetUp();
    // A reopened game shows its chat as it was; the contact types the
    // current message's answer only if it had not been posted yet.
    MessagerController* chat = MessagerController::Instance();
    if (!chat || !chat->RestoreChat(EmojiPool())) PostAnswers(PlayerStatistics::Level(), false);
    PlayLevel(PlayerStatistics::CurLevels());
    if (WindowManager* windows = WindowManager::WindowsManager()) {
        const LevelsData* current = PlayerStatistics::CurLevels();
        windows->SetUp(Windows::Gameplay, current ? current->avatar : nullptr,
                       current ? current->nickName : std::u16string());
    }
    LevelStarted.Raise(PlayerStatistics::LevelToShow());
}

const std::vector<const Engine::Sprite*>* GameManager::EmojiPool() {
    const LevelsData* current = PlayerStatistics::CurLevels();
    if (!current || !current->EmojiesDictionary) return nullptr;
    return &current->EmojiesDictionary->Sprites;
}

void GameManager::PostAnswers(int messageIndex, bool waitTyping) {
    const LevelsData* current = PlayerStatistics::CurLevels();
    const LevelsData::Message* m = current ? current->GetMessage(messageIndex) : nullptr;
    MessagerController* chat = MessagerController::Instance();
    if (!m || !chat) return;
    std::vector<std::u16string> texts{m->answer};
    texts.insert(texts.end(), m->answers.begin(), m->answers.end());
    chat->SendAnswer(texts, m->answerPicture, EmojiPool(), waitTyping);
}

void GameManager::InitialSetUp() {
    Step step;
    // The table loops: the stored finished count picks the conversation.
    const LevelTable::Level* entry =
        levelsDataKeyValuePair.GetLevel(PlayerStatistics::CurCategorieInSequence());
    PlayerStatistics::SetCurLevels(entry ? entry->levelData : nullptr);
    // A stored message index past the end of the conversation starts it over.
    PlayerStatistics::MendLevel();
}

void GameManager::PlayLevel(const LevelsData* levelsData) {
    PlayerStatistics::SetCurLevels(levelsData);
    if (LevelBuilder* builder = LevelBuilder::Instance())
        builder->BuildLevel(PlayerStatistics::Level());
}

void GameManager::RestartLevel() {
    Step step;
    PlayLevel(PlayerStatistics::CurLevels());
}

void GameManager::FilledWord(bool success) {
    Step step;
    if (success) ++LevelBuilder::curWord;
    RestartLevel();
}

void GameManager::FilledMessage() {
    Step step;
    LevelBuilder* builder = LevelBuilder::Instance();
    // A word still typing goes out whole.
    if (builder) builder->CompleteTextField();
    if (MessagerController* chat = MessagerController::Instance()) {
        chat->SendReply(builder ? builder->TextField() : std::u16string(), EmojiPool());
    }
    if (builder) builder->ClearTextField();
    NextLevel();
}

void GameManager::NextLevel() {
    Step step;
    const LevelsData* current = PlayerStatistics::CurLevels();
    if (current && current->GetMessage(PlayerStatistics::Level() + 1)) {
        PlayerStatistics::UpLevel();
        PostAnswers(PlayerStatistics::Level(), false);
        // Masked before the build, so a Gap first in the message reveals
        // into the new reply instead of being masked again.
        if (LevelBuilder* builder = LevelBuilder::Instance()) builder->InitialSetUp();
        PlayLevel(PlayerStatistics::CurLevels());
        return;
    }
    LevelFinished.Raise(true, 1, PlayerStatistics::LevelToShow());
    StartRoutine(SendResultMessage(current ? current->resultMessage : nullptr));
    PlayerStatistics::UpCategorie();
    const LevelTable::Level* next =
        levelsDataKeyValuePair.GetLevel(PlayerStatistics::CurCategorieInSequence());
    PlayerStatistics::SetCurLevels(next ? next->levelData : nullptr);
    PlayerStatistics::UpLvlToShow();
}

void GameManager::SkipLevel() {
    Step step;
    // The next message starts from a clean board: no pending judgement, no
    // ready reply to send, the puzzle cursor and the reply line from scratch.
    if (LevelController* controller = LevelController::Instance()) controller->AbandonMessage();
    LevelBuilder::curWord = 0;
    LevelBuilder::AdditionalWordsOffset = 0;
    if (LevelBuilder* builder = LevelBuilder::Instance()) builder->ClearTextField();
    PlayEvents::MessageSkipped.Raise(PlayerStatistics::Level());
    NextLevel();
}

Engine::Routine GameManager::SendResultMessage(const ResultMessageData* messageData) {
    if (MessagerController* chat = MessagerController::Instance()) chat->SendResult(messageData);
    if (LevelBuilder* builder = LevelBuilder::Instance()) builder->ClearTextField();
    co_await Engine::WaitUntil([] { return MessagerController::shownResult; });
    co_await Engine::WaitSeconds(_delayBeforeResultScreen);
    GoToResult(true);
}

void GameManager::GoToResult(bool win) {
    _win = win;
    if (WindowManager* windows = WindowManager::WindowsManager())
        windows->Show(Windows::Result, true);
}

void GameManager::GoToMainMenu() {
    if (WindowManager* windows = WindowManager::WindowsManager())
        windows->Show(Windows::Menu, false);
}

void GameManager::GoToGamePlay() {
    Step step;
    if (MessagerController* chat = MessagerController::Instance()) chat->ClearMessages();
    if (LevelBuilder* builder = LevelBuilder::Instance()) builder->InitialSetUp();
    PlayLevel(PlayerStatistics::CurLevels());
    PostAnswers(PlayerStatistics::Level(), true);
    WindowManager* windows = WindowManager::WindowsManager();
    if (windows) windows->Show(Windows::Gameplay, false);
    if (PlayerStatistics::Level() == 0) {
        const int c = PlayerStatistics::CurCategorieInSequence();
        if (c == 0 || c == ReverseTutorial || c == WordReverseTutorial || c == WithoutTutorial) {
            StartRoutine(DoStartTutorial(1.5f, Windows::Menu));
        } else if (c == ChainTutorialLevel) {
            StartRoutine(DoStartTutorial(1.5f, Windows::Tutorial2));
        }
    }
    if (windows) {
        const LevelsData* current = PlayerStatistics::CurLevels();
        windows->SetUp(Windows::Gameplay, current ? current->avatar : nullptr,
                       current ? current->nickName : std::u16string());
    }
    LevelStarted.Raise(PlayerStatistics::LevelToShow());
}

Engine::Routine GameManager::DoStartTutorial(float delay, Windows window) {
    co_await Engine::WaitSeconds(delay);
    if (WindowManager* windows = WindowManager::WindowsManager()) windows->Show(window, true);
}

void GameManager::OnApplicationQuit() {
    SDKEvents::FinishGame(Engine::Clock::UtcNow());
}
