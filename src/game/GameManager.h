#pragma once
// GameManager: the spine of the game. It starts play, walks the level loop
// (puzzle, next puzzle, reply, next message, end of conversation, next
// conversation) and switches to the result screen and back, driving the
// board, the chat, the screens and the progress in a fixed order.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/storage/AssetStore.h"
#include "src/content/LevelTable.h"
#include "src/screens/Windows.h"

class LevelsData;
class ResultMessageData;

class GameManager : public Engine::ComponentSingleton<GameManager> {
public:
    bool Win() const { return _win; }

    // Authored.
    LevelTable levelsDataKeyValuePair;
    float _delayBeforeResultScreen = 0.75f;
    int ChainTutorialLevel = 1;
    int ReverseTutorial = 1;
    int WordReverseTutorial = 1;
    int WithoutTutorial = 1;
    // The count at which the Menu overlay explains the FinalEmoji board;
    // none (-1) unless set.
    int FinalEmojiTutorial = -1;

    // Raised with LevelToShow when play of a conversation starts.
    static inline Engine::Event<int> LevelStarted;
    // Raised with (won, place, level) when the last reply is sent.
    static inline Engine::Event<bool, int, int> LevelFinished;

    // The builder's puzzle cursor in the current message.
    static int CurrentPuzzle();

    void InitialSetUp();
    static void PlayLevel(const LevelsData* levelsData);
    static void RestartLevel();
    void FilledWord(bool success);
    void FilledMessage();
    void NextLevel();
    void SkipLevel();
    void GoToResult(bool win);
    void GoToGamePlay();
    void GoToMainMenu();
    Engine::Routine SendResultMessage(const ResultMessageData* messageData);
    Engine::Routine DoStartTutorial(float delay, TAVU::WindowsManager::Windows window);

    // The application is quitting.
    void OnApplicationQuit();

protected:
    void Awake() override;
    void Start() override;

private:
    // The current conversation's emoji pool, none without an emoji set.
    static const std::vector<const Engine::Sprite*>* EmojiPool();
    static void PostAnswers(int messageIndex, bool waitTyping);
    bool _win = false;
};
