#include "src/game/GameManager.h"

#include <charconv>
#include <string>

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
#include "src/progress/SaveUtil.h"
#include "src/screens/WindowManager.h"

using Assets::Code::Tavu::SDKEvents;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::PlayerStats::SaveUtil;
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
    _replaying = StoredReplay();
    if (!PlayerStatistics::CurLevels()) {
        InitialSetUp();
        StartRoutine(DoStartTutorial(1.5f, Windows::Menu));
    } else if (PlayerStatistics::Level() == 0) {
        // Left on the result card (or before the first reply): the card of
        // the conversation about to start has not been seen yet.
        ScheduleTutorial();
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
    LevelStarted.Raise(LevelOnScreen());
}

bool GameManager::StoredReplay() const {
    const LevelsData* current = PlayerStatistics::CurLevels();
    const int finished = PlayerStatistics::CurCategorieInSequence();
    if (!current || finished <= 0) return false;
    const LevelTable::Level* next = levelsDataKeyValuePair.GetLevel(finished);
    const LevelTable::Level* before = levelsDataKeyValuePair.GetLevel(finished - 1);
    return next && before && next->levelData != current && before->levelData == current;
}

int GameManager::FinishedBeforeOnScreen() const {
    const int finished = PlayerStatistics::CurCategorieInSequence();
    return (_replaying || _conversationOver) && finished > 0 ? finished - 1 : finished;
}

int GameManager::LevelOnScreen() const {
    // A replay, and a conversation just finished, are a step behind the
    // progress, which already names the next conversation.
    const int level = PlayerStatistics::LevelToShow();
    return (_replaying || _conversationOver) && level > 0 ? level - 1 : level;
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

int GameManager::CurrentPuzzle() {
    return LevelBuilder::curWord;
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
    const int level = LevelOnScreen();
    _conversationOver = true;
    LevelFinished.Raise(true, 1, level);
    _finished = current;
    StartRoutine(SendResultMessage(current ? current->resultMessage : nullptr));
    if (_replaying) {
        // Counted when it was first finished: on to the conversation that
        // followed it then.
        _replaying = false;
        const LevelTable::Level* next =
            levelsDataKeyValuePair.GetLevel(PlayerStatistics::CurCategorieInSequence());
        PlayerStatistics::SetCurLevels(next ? next->levelData : nullptr);
        PlayerStatistics::SetLevel(0);
        return;
    }
    PlayerStatistics::UpCategorie();
    const LevelTable::Level* next =
        levelsDataKeyValuePair.GetLevel(PlayerStatistics::CurCategorieInSequence());
    PlayerStatistics::SetCurLevels(next ? next->levelData : nullptr);
    PlayerStatistics::UpLvlToShow();
}

void GameManager::SkipLevel() {
    // Between the last reply and the next conversation there is nothing to
    // skip: the next conversation's messages would go unseen into this chat.
    if (_conversationOver) return;
    Step step;
    // The next message starts from a clean board: no pending judgement, no
    // ready reply to send, the puzzle cursor and the reply line from scratch.
    if (LevelController* controller = LevelController::Instance()) controller->AbandonMessage();
    LevelBuilder::curWord = 0;
    LevelBuilder::AdditionalWordsOffset = 0;
    LevelBuilder* builder = LevelBuilder::Instance();
    // The skipped message is answered in the chat as if its reply was sent,
    // so no question stands unanswered.
    if (MessagerController* chat = MessagerController::Instance(); chat && builder)
        chat->SendReply(builder->WholeReply(), EmojiPool());
    if (builder) builder->ClearTextField();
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
    BeginConversation();
}

void GameManager::ReplayFinished() {
    Step step;
    if (!_finished) {
        BeginConversation();
        return;
    }
    _replaying = true;
    PlayerStatistics::SetCurLevels(_finished);
    PlayerStatistics::SetLevel(0);
    BeginConversation();
}

void GameManager::BeginConversation() {
    _conversationOver = false;
    if (LevelController* controller = LevelController::Instance()) controller->AbandonMessage();
    LevelBuilder::curWord = 0;
    LevelBuilder::AdditionalWordsOffset = 0;
    if (MessagerController* chat = MessagerController::Instance()) chat->ClearMessages();
    if (LevelBuilder* builder = LevelBuilder::Instance()) builder->InitialSetUp();
    PlayLevel(PlayerStatistics::CurLevels());
    PostAnswers(PlayerStatistics::Level(), true);
    WindowManager* windows = WindowManager::WindowsManager();
    if (windows) windows->Show(Windows::Gameplay, false);
    if (PlayerStatistics::Level() == 0) ScheduleTutorial();
    if (windows) {
        const LevelsData* current = PlayerStatistics::CurLevels();
        windows->SetUp(Windows::Gameplay, current ? current->avatar : nullptr,
                       current ? current->nickName : std::u16string());
    }
    LevelStarted.Raise(LevelOnScreen());
}

void GameManager::ScheduleTutorial() {
    const int c = FinishedBeforeOnScreen();
    // Counts only grow: a card shown at this count or later was seen.
    int shown = -1;
    const std::string stored = SaveUtil::GetString(std::string(kTutorialShownKey));
    std::from_chars(stored.data(), stored.data() + stored.size(), shown);
    if (shown >= c) return;
    if (c == 0 || c == ReverseTutorial || c == WordReverseTutorial || c == WithoutTutorial ||
        c == FinalEmojiTutorial) {
        StartRoutine(DoStartTutorial(1.5f, Windows::Menu));
    } else if (c == ChainTutorialLevel) {
        StartRoutine(DoStartTutorial(1.5f, Windows::Tutorial2));
    }
}

Engine::Routine GameManager::DoStartTutorial(float delay, Windows window) {
    const int forCount = FinishedBeforeOnScreen();
    co_await Engine::WaitSeconds(delay);
    // The conversation it was for is over (skipped to its end meanwhile).
    if (_conversationOver || FinishedBeforeOnScreen() != forCount) co_return;
    if (WindowManager* windows = WindowManager::WindowsManager()) windows->Show(window, true);
    SaveUtil::SetString(std::string(kTutorialShownKey), std::to_string(forCount));
}

void GameManager::OnApplicationQuit() {
    SDKEvents::FinishGame(Engine::Clock::UtcNow());
}
