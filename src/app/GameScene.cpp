#include "src/app/GameScene.h"

#include "engine/input/EventSystem.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/ScrollRect.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "src/app/Authoring.h"
#include "src/app/BoardPrefabs.h"
#include "src/app/ChatPrefabs.h"
#include "src/app/EffectsPrefabs.h"
#include "src/app/RewardsPrefabs.h"
#include "src/app/Theme.h"
#include "src/app/TutorialCards.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentSet.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/interaction/KeyboardFocus.h"
#include "src/messenger/MessagerController.h"
#include "src/screens/RiseIn.h"
#include "src/screens/WindowManager.h"
#include "src/screens/Window_Gameplay.h"
#include "src/screens/Window_Result.h"

using namespace Engine;
using namespace App::Theme;
using namespace App::Authoring;
using TAVU::WindowsManager::IWindow;
using TAVU::WindowsManager::Window_Gameplay;
using TAVU::WindowsManager::Window_Result;
using TAVU::WindowsManager::WindowManager;
using TAVU::WindowsManager::Windows;

namespace App {

namespace {

// Around the phone-shaped game in a wide or short window: quiet, darker than
// anything in the game so the game reads as one card.
constexpr Color kBackdrop = Color::Rgb(0x2B303B);

// The result card: a sheet over the board, as high as the board and the
// reply line, so the chat above it keeps the sticker in view.
constexpr float kResultCardMargin = 24;
constexpr float kResultCardHeight = 930;
constexpr float kResultDim = 0.35f;

// A plain panel, or a rounded one; either catches taps.
Image& AddPanel(GameObject& node, Color color, bool rounded = false) {
    if (rounded)
        return AddSliced(node, Picture("image:images/rounded.png"), color, true, kPanelCorners);
    return AddImage(node, nullptr, color, true);
}

// A pill button with a label.
Button& AddButton(Scene& scene, GameObject& node, std::string_view label, Color color,
                  Color textColor) {
    AddPanel(node, color, true);
    Button* button = node.AddComponent<Button>();
    GameObject& text = Node(scene, "Label", node);
    text.GetRectTransform()->Stretch();
    AddLabel(text, label, kSmallFont, textColor).SetBold(true);
    return *button;
}

// The header: avatar, name, level label and skip control.
void BuildHeader(Scene& scene, GameObject& screen, Window_Gameplay& window) {
    GameObject& header = Node(scene, "Header", screen);
    header.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    header.GetRectTransform()->SetPivot({0.5f, 1});
    header.GetRectTransform()->SetSizeDelta({0, kHeaderHeight});
    AddPanel(header, kHeader);

    GameObject& avatar = Node(scene, "Avatar", header);
    avatar.GetRectTransform()->Place({0, 0.5f}, {kAvatarSize, kAvatarSize}, {32, 0});
    window._avatar = &AddPanel(avatar, Color::White());
    window._avatar->SetPreserveAspect(true);

    GameObject& name = Node(scene, "NickName", header);
    name.GetRectTransform()->Place({0, 0.5f}, {520, 70}, {176, 24});
    window._nickName =
        &AddLabel(name, "", kTitleFont, kHeaderText, {.alignment = TextAlignment::MiddleLeft});
    window._nickName->SetBold(true);

    GameObject& level = Node(scene, "LevelLabel", header);
    level.GetRectTransform()->Place({0, 0.5f}, {520, 50}, {176, -36});
    window._text = &AddLabel(level, "LEVEL 1", kSmallFont, kSubtleText,
                             {.alignment = TextAlignment::MiddleLeft});

    GameObject& skip = Node(scene, "Skip", header);
    skip.GetRectTransform()->Place({1, 0.5f}, {200, 96}, {-32, 0});
    window._skipLevelButton = &AddButton(scene, skip, "SKIP", kBackground, kAccent);
}

// The keyboard's focus ring: four bars, crisp at any scale, above the board
// and under the overlays. Hidden until there is something to focus.
RectTransform& BuildFocusRing(Scene& scene, GameObject& canvas) {
    // The tiles' rounded shape, in the accent colour.
    GameObject& ring = Node(scene, "FocusRing", canvas);
    ring.GetRectTransform()->Place({0.5f, 0.5f}, {100, 100});
    AddSliced(ring, Picture("image:images/ring.png"), kAccent);
    ring.SetActive(false);
    return *ring.GetRectTransform();
}

// A full-screen layer that dims what is under it, with a card in the middle.
GameObject& BuildOverlay(Scene& scene, GameObject& canvas, const char* name, IWindow& window,
                         Windows id, float dim) {
    GameObject& layer = Node(scene, name, canvas);
    layer.GetRectTransform()->Stretch();
    AddPanel(layer, Color(0, 0, 0, dim));
    window.window = id;
    window.SetWindowHolder(&layer);
    layer.SetActive(false);
    return layer;
}

}  // namespace

GameScene BuildGameScene(const ContentSet& content) {
    GameScene out;
    out.scene = std::make_unique<Scene>();
    Scene& scene = *out.scene;
    scene.BeginBuild();

    GameObject& systems = scene.CreateObject("EventSystem", nullptr, true);
    systems.AddComponent<EventSystem>();

    GameObject& game = scene.CreateObject("Game", nullptr, true);
    out.manager = game.AddComponent<GameManager>();
    out.manager->levelsDataKeyValuePair = content.Table();
    // The contact's closing sticker arrives (and plays a moment) before the
    // result screen opens over the chat.
    out.manager->_delayBeforeResultScreen = kResultScreenDelay;
    // Finished-conversation counts at which a tutorial overlay opens, authored
    // with the table they follow (level_table.json `_tutorials`).
    const LevelTable::Tutorials& tutorials = content.Table().TutorialCounts();
    out.manager->WithoutTutorial = tutorials.WithoutTutorial;
    out.manager->ReverseTutorial = tutorials.ReverseTutorial;
    out.manager->WordReverseTutorial = tutorials.WordReverseTutorial;
    out.manager->ChainTutorialLevel = tutorials.ChainTutorialLevel;
    out.manager->FinalEmojiTutorial = tutorials.FinalEmojiTutorial;
    game.AddComponent<LevelBuilder>();
    game.AddComponent<LevelController>();
    WindowManager* windows = game.AddComponent<WindowManager>();

    // The bands around the game when the window is not phone-shaped.
    GameObject& backdrop = scene.CreateObject("Backdrop");
    backdrop.AddComponent<Canvas>();
    AddPanel(backdrop, kBackdrop).SetRaycastTarget(false);

    GameObject& canvasNode = scene.CreateObject("Canvas");
    canvasNode.AddComponent<Canvas>()->SetKeepReferenceAspect(true);
    // Nothing of the game (a flying tile, a particle) is drawn on the bands.
    canvasNode.AddComponent<RectMask2D>();
    GameObject& background = Node(scene, "Background", canvasNode);
    background.GetRectTransform()->Stretch();
    AddPanel(background, kBackground).SetRaycastTarget(false);

    // Gameplay: header, chat, and the reply line with the board at the bottom.
    GameObject& gameplay = Node(scene, "Gameplay", canvasNode);
    gameplay.GetRectTransform()->Stretch();
    auto* gameplayWindow = gameplay.AddComponent<Window_Gameplay>();
    gameplayWindow->window = Windows::Gameplay;
    gameplayWindow->SetWindowHolder(&gameplay);
    BuildHeader(scene, gameplay, *gameplayWindow);
    const float boardTop = kBoardHeight + kReplyHeight;
    // The chat's controller sits on the chat itself (its layout rebuild
    // reaches the bubbles from there).
    // Above the board area: the hint's strip, then the chat.
    BuildChat(gameplay, boardTop + kHintBarHeight, kHeaderHeight);
    GameObject& boardArea = Node(scene, "BoardArea", gameplay);
    boardArea.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
    boardArea.GetRectTransform()->SetPivot({0.5f, 0});
    boardArea.GetRectTransform()->SetSizeDelta({0, boardTop});
    // The reply line, its send control and the board.
    BuildBoardArea(boardArea);

    auto* keyboard = game.AddComponent<KeyboardFocus>();
    keyboard->ring = &BuildFocusRing(scene, canvasNode);

    // Result screen: a card rising over the board (the chat, and the
    // contact's sticker in it, stay in view above it) with the stars, the
    // next contact and the controls.
    auto* resultWindow = canvasNode.AddComponent<Window_Result>();
    GameObject& result =
        BuildOverlay(scene, canvasNode, "Result", *resultWindow, Windows::Result, 0);
    GameObject& card = Node(scene, "Card", result);
    card.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
    card.GetRectTransform()->SetPivot({0.5f, 0});
    card.GetRectTransform()->SetSizeDelta({-2 * kResultCardMargin, kResultCardHeight});
    card.GetRectTransform()->SetAnchoredPosition({0, kResultCardMargin});
    AddPanel(card, kHeader, true);
    auto* rise = result.AddComponent<RiseIn>();
    rise->card = card.GetRectTransform();
    rise->dim = result.GetComponent<Image>();
    rise->rest = card.GetRectTransform()->AnchoredPosition();
    rise->dimAlpha = kResultDim;
    auto top = [&](const char* name, Vec2 size, float fromTop) -> GameObject& {
        GameObject& node = Node(scene, name, card);
        node.GetRectTransform()->Place({0.5f, 1}, size, {0, -fromTop});
        return node;
    };
    AddLabel(top("Title", {700, 80}, 44), "CHAT COMPLETE!", kTitleFont, kHeaderText).SetBold(true);
    // The stars and their note (Rewards) sit between the title and "Next up".
    AddLabel(top("Next", {700, 50}, 345), "Next up", kSmallFont, kSubtleText);
    GameObject& avatar = top("Avatar", {120, 120}, 400);
    resultWindow->_avatar = &AddPanel(avatar, Color::White());
    resultWindow->_avatar->SetPreserveAspect(true);
    resultWindow->_name = &AddLabel(top("Name", {700, 64}, 525), "", kTitleFont, kHeaderText);
    // CONTINUE is the main action: wide, filled and large; RESTART a quiet
    // text control well below it.
    GameObject& close = Node(scene, "Close", card);
    close.GetRectTransform()->Place({0.5f, 0}, {720, 140}, {0, 170});
    resultWindow->_closeResult = &AddButton(scene, close, "CONTINUE", kAccent, kPlayerText);
    close.Find("Label")->GetComponent<Text>()->SetFontSize(kTitleFont);
    GameObject& restart = Node(scene, "Restart", card);
    restart.GetRectTransform()->Place({0.5f, 0}, {420, 90}, {0, 40});
    AddButton(scene, restart, "RESTART", Color(0, 0, 0, 0), kSubtleText)
        .AddListener(*resultWindow, [resultWindow] { resultWindow->RestartLevel(); });

    // Tutorial overlays: close at the next tap.
    BuildTutorialOverlays(canvasNode, *windows, kBoardHeight);
    keyboard->resultScreen = &result;
    keyboard->resultClose = resultWindow->_closeResult.Get();
    keyboard->overlays = {scene.Find("Canvas/Tutorial"), scene.Find("Canvas/Tutorial2")};
    windows->_windows.emplace_back(gameplayWindow);
    windows->_windows.emplace_back(resultWindow);
    BuildEffects(scene, game, canvasNode, *resultWindow);
    // The confetti flies behind the result card, so it never hides its controls.
    if (GameObject* confetti = resultWindow->_confetti.Get())
        confetti->GetTransform().SetSiblingIndex(0);
    BuildRewards(scene, game, canvasNode);

    scene.EndBuild();
    return out;
}

void QuitGame(GameScene& game) {
    if (game.quit) return;
    game.quit = true;
    if (game.manager) game.manager->OnApplicationQuit();
}

}  // namespace App
