/*
 * Builds the two tutorial overlays with their cards, each a title, an instruction, a small demo
 * and a footnote. BuildTutorialOverlays makes an overlay for each window id, fills its dimmed part
 * with a card for each row of kCards, and adds the window to the manager. BuildCard leaves the
 * demo to BuildDemo, which sets out the pieces for the kind of puzzle and calls DemoHand after
 * them, so that the hand is drawn on top. Positions in a demo are offsets from its middle, with y
 * pointing up.
 */
#include "src/app/TutorialCards.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "src/app/Authoring.h"
#include "src/app/Theme.h"
#include "src/screens/GestureDemo.h"
#include "src/screens/WindowManager.h"
#include "src/screens/Window_Tutorial.h"

using namespace Engine;
using namespace App::Theme;
using namespace App::Authoring;
using TAVU::WindowsManager::Window_Tutorial;
using TAVU::WindowsManager::WindowManager;
using TAVU::WindowsManager::Windows;
using Kind = LevelsData::MessageType;

namespace App {

namespace {

// 1080 - 2 * 24 = 1032, the same width as the tile tray.
constexpr float kCardWidth = 1080 - 2 * kBoardMargin;
constexpr float kCardHeight = 560;
constexpr float kDemoHeight = 210;
constexpr float kDemoPiece = 120;
constexpr float kHandSize = 110;

GameObject& Piece(Scene& scene, const char* name, GameObject& parent, Vec2 at,
                  float size = kDemoPiece) {
    GameObject& node = Node(scene, name, parent);
    node.GetRectTransform()->Place({0.5f, 0.5f}, {size, size}, at);
    return node;
}

// A slot as on the board, optionally with a hint above or a mark inside.
GameObject& DemoSlot(Scene& scene, GameObject& demo, Vec2 at, std::string_view mark,
                     Color markColor) {
    GameObject& slot = Piece(scene, "Slot", demo, at);
    AddSliced(slot, Picture("image:images/slot.png"), Color::White());
    // An empty mark adds no label, and markColor then goes unused.
    if (!mark.empty()) {
        GameObject& label = Node(scene, "Mark", slot);
        label.GetRectTransform()->Stretch();
        // 80 * 0.7 = 56, the board's tile font reduced for the smaller demo piece.
        AddLabel(label, mark, kTileFont * 0.7f, markColor, {.bold = true, .wrapping = false});
    }
    return slot;
}

// A letter takes precedence: emoji is used only when letter is empty.
GameObject& DemoTile(Scene& scene, GameObject& demo, Vec2 at, std::string_view letter,
                     std::string_view emoji) {
    GameObject& tile = Piece(scene, "Tile", demo, at);
    AddSliced(tile, Picture("image:images/tile.png"), Color::White());
    GameObject& face = Node(scene, letter.empty() ? "Emoji" : "Letter", tile);
    if (letter.empty()) {
        face.GetRectTransform()->Place({0.5f, 0.5f}, {kDemoPiece * 0.7f, kDemoPiece * 0.7f});
        AddImage(face, Picture(emoji), Color::White()).SetPreserveAspect(true);
    } else {
        face.GetRectTransform()->Stretch();
        AddLabel(face, letter, kTileFont * 0.7f, kTileText, {.bold = true, .wrapping = false});
    }
    return tile;
}

void DemoHint(Scene& scene, GameObject& demo, Vec2 slotAt, std::string_view emoji) {
    // The hint's centre is 60 + 44 = 104 above the slot's. For a slot at y 10 its top reaches 10 +
    // 104 + 38 = 152, beyond the demo's own half height of 105. The demo sits 43 below the card's
    // middle, so that is 109 on the card, still under the instruction, which ends at 120.
    GameObject& hint = Piece(scene, "Hint", demo, slotAt + Vec2(0, kDemoPiece * 0.5f + 44), 76);
    AddImage(hint, Picture(emoji), Color::White()).SetPreserveAspect(true);
}

// The hand, its fingertip on the gesture point, over everything else.
void DemoHand(Scene& scene, GameObject& demo, Vec2 from, Vec2 to, GameObject* carried) {
    GameObject& hand = Node(scene, "Hand", demo);
    RectTransform& rt = *hand.GetRectTransform();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is the fingertip's place in the picture, so the anchored position is the point the
    // finger touches. It differs from the anchor, which is why the parts of the transform are set
    // one by one here.
    rt.SetPivot({0.42f, 0.92f});
    rt.SetSizeDelta({kHandSize, kHandSize});
    rt.SetAnchoredPosition(from);
    AddImage(hand, Picture("emoji:👆"), Color::White()).SetPreserveAspect(true);
    // The component goes on the demo node, not on the hand; the chain demo fetches it from there.
    auto* demoPlayer = demo.AddComponent<GestureDemo>();
    demoPlayer->hand = &rt;
    // Without a carried piece only the hand is set up to move, as in the chain demo.
    if (carried) demoPlayer->carried = carried->GetRectTransform();
    demoPlayer->from = from;
    demoPlayer->to = to;
}

// Two emoji tiles on the left, the second carried to the slot beside the word.
void DemoPick(Scene& scene, GameObject& demo, std::string_view text, std::string_view other,
              std::string_view picked, Vec2 fingertip) {
    const Vec2 left{-220, 10}, right{220, 10};
    // The word's box spans x 10 to 210 and the slot begins at 220, so they stand side by side
    // without touching.
    GameObject& word = Piece(scene, "Word", demo, {right.x - 110, right.y}, 200);
    AddLabel(word, text, kWordFont * 0.8f, kWordText, {.bold = true, .wrapping = false});
    DemoSlot(scene, demo, right + Vec2(60, 0), "?", kSlotMark);
    DemoTile(scene, demo, left + Vec2(-70, 0), "", other);
    GameObject& tile = DemoTile(scene, demo, left + Vec2(70, 0), "", picked);
    // Both ends get the same fingertip offset, so the hand's path is as long as the way from tile
    // to slot: from -150 to 280, or 430 units.
    DemoHand(scene, demo, left + Vec2(70, 0) + fingertip, right + Vec2(60, 0) + fingertip, &tile);
}

// The drag demos: a piece on the left carried into a slot on the right.
void BuildDemo(Scene& scene, GameObject& demo, Kind kind) {
    const Vec2 left{-220, 10}, right{220, 10};
    const Vec2 fingertip{30, -25};  // where the finger holds a piece, the piece still in view
    switch (kind) {
        case Kind::Default: {
            DemoSlot(scene, demo, right, "", kSlotLetter);
            DemoHint(scene, demo, right, "emoji:🐘");
            GameObject& tile = DemoTile(scene, demo, left, "E", "");
            // The hand goes from (-190, -15) to (250, -15), the same 440 units that separate the
            // tile from the slot.
            DemoHand(scene, demo, left + fingertip, right + fingertip, &tile);
            break;
        }
        case Kind::WithoutEmoji: {
            // The first letter is already in place, in the colour of tile text; the T goes to the
            // empty second slot. The slots are centred at 150 and 290, which leaves 20 between
            // them.
            DemoSlot(scene, demo, right + Vec2(-70, 0), "C", kTileText);
            DemoSlot(scene, demo, right + Vec2(70, 0), "", kSlotLetter);
            GameObject& tile = DemoTile(scene, demo, left, "T", "");
            DemoHand(scene, demo, left + fingertip, right + Vec2(70, 0) + fingertip, &tile);
            break;
        }
        case Kind::Reverse: {
            // The other way round from Default: the slot shows the letter and the tile carries the
            // emoji.
            DemoSlot(scene, demo, right, "E", kSlotLetter);
            GameObject& tile = DemoTile(scene, demo, left, "", "emoji:🐘");
            DemoHand(scene, demo, left + fingertip, right + fingertip, &tile);
            break;
        }
        case Kind::SelectEmoji:
            // The second emoji is the one that gets carried, so it has to be the one that fits the
            // word.
            DemoPick(scene, demo, "CAKE", "emoji:🍕", "emoji:🍰", fingertip);
            break;
        case Kind::FinalEmoji:
            DemoPick(scene, demo, "ANY", "emoji:😀", "emoji:😎", fingertip);
            break;
        case Kind::Chain:
        // A kind without a case of its own gets the chain demo too.
        default: {
            const char* emojis[] = {"emoji:🍦", "emoji:🍰", "emoji:☕"};
            for (int i = 0; i < 3; ++i) {
                // Centres at -220, 0 and 220, which leaves 100 units between the pieces for the
                // link to show.
                GameObject& cell = Piece(scene, "ChainEmoji", demo, {-220.0f + 220.0f * i, 10});
                AddSliced(cell, Picture("image:images/chain_normal.png"), Color::White());
                GameObject& icon = Node(scene, "Icon", cell);
                icon.GetRectTransform()->Place({0.5f, 0.5f},
                                               {kDemoPiece * 0.62f, kDemoPiece * 0.62f});
                AddImage(icon, Picture(emojis[i]), Color::White()).SetPreserveAspect(true);
            }
            // The link follows the finger, under the emojis as on the board.
            GameObject& link = Node(scene, "Link", demo);
            // A node of no size at the demo's middle, so the link's coordinates have the same
            // origin as the pieces' positions.
            link.GetRectTransform()->Place({0.5f, 0.5f}, {0, 0});
            link.GetTransform().SetSiblingIndex(0);
            auto* line = link.AddComponent<UILineRenderer>();
            line->SetThickness(kChainLineThickness);
            line->SetRoundCaps(true);
            line->SetColor(kRight);
            line->SetRaycastTarget(false);
            // The finger a little below the link, so the emojis stay in view.
            DemoHand(scene, demo, Vec2(-220, 10) + fingertip, Vec2(220, 10) + fingertip, nullptr);
            // Works only after DemoHand, which adds the GestureDemo fetched here.
            demo.GetComponent<GestureDemo>()->trail = line;
            // The same offset that was added to both ends of the hand's path; the two have to
            // change together.
            demo.GetComponent<GestureDemo>()->trailOffset = fingertip;
            break;
        }
    }
}

// One card: kind chooses the demo and is also stored beside the card in the window, name becomes
// the node's name, and the other two are the texts shown.
struct CardText {
    Kind kind;
    const char* name;
    const char* title;
    const char* instruction;
};

// Each kind has one row. A new row adds a card to both overlays, and its kind needs a case in
// BuildDemo unless the chain demo suits it. The texts do not wrap, so they must fit on one line of
// 1032 - 80 = 952 units.
constexpr CardText kCards[] = {
    {Kind::Default, "Letters", "Spell the reply", "Drag each letter under its emoji"},
    {Kind::WithoutEmoji, "NoHints", "No hints this time", "Drag the letters in to spell the word"},
    {Kind::Reverse, "Reverse", "Emojis on the tiles", "Drag each emoji to its first letter"},
    {Kind::SelectEmoji, "PickEmoji", "Pick the emoji", "Drag the emoji that fits the word"},
    {Kind::Chain, "Chain", "Make a chain", "Slide through one emoji in each column"},
    {Kind::FinalEmoji, "FinalEmoji", "End with an emoji", "Drag any emoji to finish your reply"},
};

GameObject& BuildCard(Scene& scene, GameObject& parent, const CardText& text) {
    GameObject& card = Node(scene, text.name, parent);
    card.GetRectTransform()->Place({0.5f, 0.5f}, {kCardWidth, kCardHeight});
    AddSliced(card, Picture("image:images/rounded.png"), kHeader);

    GameObject& title = Node(scene, "Title", card);
    title.GetRectTransform()->Place({0.5f, 1}, {kCardWidth - 80, 70}, {0, -32});
    AddLabel(title, text.title, kTitleFont, kHeaderText, {.bold = true, .wrapping = false});
    GameObject& line = Node(scene, "Instruction", card);
    line.GetRectTransform()->Place({0.5f, 1}, {kCardWidth - 80, 60}, {0, -100});
    AddLabel(line, text.instruction, kBodyFont, kHeaderText, {.bold = false, .wrapping = false});

    GameObject& demo = Node(scene, "Demo", card);
    // Down from the card's top, the instruction ends at 160, the demo runs from 218 to 428, and
    // the footnote from 486 to 536 of the 560.
    demo.GetRectTransform()->Place({0.5f, 0.5f}, {kCardWidth - 80, kDemoHeight}, {0, -43});
    BuildDemo(scene, demo, text.kind);

    GameObject& footnote = Node(scene, "Footnote", card);
    footnote.GetRectTransform()->Place({0.5f, 0}, {kCardWidth - 80, 50}, {0, 24});
    AddLabel(footnote, "Tap anywhere to continue", kSmallFont, kSubtleText,
             {.bold = false, .wrapping = false});
    return card;
}

// What the caller needs to add cards: the window that lists them and the node they are placed
// under.
struct Overlay {
    Window_Tutorial* window;
    GameObject* cards;  // the dimmed part, which holds the cards
};

Overlay BuildOverlay(Scene& scene, GameObject& canvas, const char* name, Windows id,
                     float boardHeight) {
    GameObject& layer = scene.CreateObject(name, &canvas);
    layer.GetRectTransform()->Stretch();
    // Takes the closing tap, so it reaches nothing under the overlay.
    AddImage(layer, nullptr, Color::Clear()).SetRaycastTarget(true);
    // Over the board only: the contact's message and the reply line stay
    // readable above the card.
    GameObject& dim = Node(scene, "Dim", layer);
    dim.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
    dim.GetRectTransform()->SetPivot({0.5f, 0});
    dim.GetRectTransform()->SetAnchoredPosition({0, 0});
    // The cards are centred in this part, so a board 760 high leaves 100 units above and below a
    // card.
    dim.GetRectTransform()->SetSizeDelta({0, boardHeight});
    AddImage(dim, nullptr, Color(0, 0, 0, 0.35f));
    // On the canvas and not on the layer, so that the window's own object stays active while the
    // layer is switched off.
    auto* window = canvas.AddComponent<Window_Tutorial>();
    window->window = id;
    window->SetWindowHolder(&layer);
    // The layer starts hidden; the cards are added under it afterwards, while it is off.
    layer.SetActive(false);
    return {window, &dim};
}

}  // namespace

void BuildTutorialOverlays(GameObject& canvas, WindowManager& windows, float boardHeight) {
    Scene& scene = canvas.GetScene();
    // Both overlays hold every card: each shows the one of the board on
    // screen, whichever count opened it.
    for (auto [name, id] :
         {std::pair{"Tutorial", Windows::Menu}, std::pair{"Tutorial2", Windows::Tutorial2}}) {
        // The overlay named Tutorial is registered under the id Menu, so look for that id when
        // following how it opens.
        const Overlay overlay = BuildOverlay(scene, canvas, name, id, boardHeight);
        // A node has one parent, so each overlay gets cards of its own instead of sharing them.
        for (const CardText& text : kCards)
            overlay.window->cards.push_back({text.kind, &BuildCard(scene, *overlay.cards, text)});
        windows._windows.emplace_back(overlay.window);
    }
}

}  // namespace App
