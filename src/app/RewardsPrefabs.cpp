/*
 * Adds the reward parts to a scene whose main screens already stand: two counters in the header,
 * the hint strip over the reply line, and the stars on the result card. BuildRewards looks the
 * screens up by path and hands each to a helper, which creates nodes, places them in canvas units
 * and stores pointers to them in the component that uses them during play. The layout numbers
 * depend on each other in several places, so a changed width or height usually means changing its
 * neighbours too.
 */
#include "src/app/RewardsPrefabs.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/app/Authoring.h"
#include "src/app/Theme.h"
#include "src/game/HintControl.h"
#include "src/game/Rewards.h"
#include "src/screens/CoinCounter.h"
#include "src/screens/ResultStars.h"

using namespace Engine;
using namespace App::Theme;
using namespace App::Authoring;

namespace App {

namespace {

// The price of a hint, in coins.
constexpr int kHintPrice = 3;
constexpr float kCounterIcon = 52;
constexpr float kResultStar = 130;

const Sprite* CoinSprite() {
    return AssetStore::Shared().GetSprite("image:images/fx_coin.png");
}
const Sprite* StarSprite() {
    return AssetStore::Shared().GetSprite("emoji:⭐");
}

// Raycasts are off so that a picture never takes a tap meant for what lies under it, such as the
// coin inside the hint button.
Image& AddPicture(GameObject& node, const Sprite* sprite, Color color = Color::White()) {
    Image* image = node.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return *image;
}

// An icon and a number side by side, on the level label's line of the header.
struct Counter {
    RectTransform* icon;
    Text* label;
};
Counter BuildCounter(Scene& scene, GameObject& header, const char* name, float x,
                     const Sprite* sprite) {
    GameObject& node = Node(scene, name, header);
    // x counts from the header's left edge; -36 sets the counter below the header's middle line.
    node.GetRectTransform()->Place({0, 0.5f}, {150, 56}, {x, -36});
    GameObject& icon = Node(scene, "Icon", node);
    icon.GetRectTransform()->Place({0, 0.5f}, {kCounterIcon, kCounterIcon});
    AddPicture(icon, sprite);
    GameObject& count = Node(scene, "Count", node);
    // The number starts 8 units after the icon, at 52 + 8 = 60.
    count.GetRectTransform()->Place({0, 0.5f}, {92, 56}, {kCounterIcon + 8, 0});
    Text& label =
        AddLabel(count, "0", kSmallFont, kHeaderText, {.alignment = TextAlignment::MiddleLeft});
    label.SetBold(true);
    return {icon.GetRectTransform(), &label};
}

// The hint: a strip right above the reply line, as a chat's suggestions
// sit over its keyboard; the pill with its price at the right, the reason
// it is greyed out to its left. Apart from the board, which every kind of
// puzzle fills differently.
void BuildHint(Scene& scene, GameObject& gameplay) {
    GameObject& hint = Node(scene, "Hint", gameplay);
    // Anchored to both bottom corners, so the strip is as wide as the gameplay screen and the 0 in
    // the size below adds nothing to that width.
    hint.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
    hint.GetRectTransform()->SetPivot({0.5f, 0});
    hint.GetRectTransform()->SetSizeDelta({0, kHintBarHeight});
    // The bottom edge lies at 760 + 150 = 910, on top of the board and the reply line; at 76 high
    // the strip ends at 986.
    hint.GetRectTransform()->SetAnchoredPosition({0, kBoardHeight + kReplyHeight});
    auto* control = hint.AddComponent<HintControl>();
    // The Price label below is written from the same constant, so the price shown and the price
    // set here agree.
    control->price = kHintPrice;

    GameObject& button = Node(scene, "HintButton", hint);
    // The pill is 76 - 12 = 64 high, which leaves 6 units free above and below it.
    button.GetRectTransform()->Place({1, 0.5f}, {190, kHintBarHeight - 12}, {-kReplyMargin, 0});
    AddSliced(button, Picture("image:images/rounded.png"), kAccent, true, kPanelCorners);
    control->_button = button.AddComponent<Button>();
    // On the button itself, so the group also covers the label, coin and price, which are its
    // children.
    control->_look = button.AddComponent<CanvasGroup>();
    GameObject& text = Node(scene, "Label", button);
    // Measured from the pill's left edge: the label starts at 20, the coin at 114 and the price at
    // 154, ending at 190, the pill's full width.
    text.GetRectTransform()->Place({0, 0.5f}, {100, 60}, {20, 0});
    AddLabel(text, "HINT", kSmallFont - 4, kPlayerText, {.alignment = TextAlignment::MiddleLeft})
        .SetBold(true);
    GameObject& coin = Node(scene, "Coin", button);
    coin.GetRectTransform()->Place({0, 0.5f}, {36, 36}, {114, 0});
    AddPicture(coin, CoinSprite());
    GameObject& price = Node(scene, "Price", button);
    price.GetRectTransform()->Place({0, 0.5f}, {36, 60}, {154, 0});
    AddLabel(price, std::to_string(kHintPrice), kSmallFont - 4, kPlayerText,
             {.alignment = TextAlignment::MiddleLeft})
        .SetBold(true);

    GameObject& reason = Node(scene, "Reason", hint);
    // The right edge is 24 + 190 + 20 = 234 units in from the side, which leaves 20 between the
    // text and the pill. The 190 repeats the pill's width and must change with it. Longer text
    // grows to the left, away from the pill.
    reason.GetRectTransform()->Place({1, 0.5f}, {600, kHintBarHeight},
                                     {-kReplyMargin - 190 - 20, 0});
    control->_reason = &AddLabel(reason, "", kSmallFont - 6, kSubtleText,
                                 {.alignment = TextAlignment::MiddleRight});
}

// Three stars under the card's title, and a note under them.
void BuildResultStars(Scene& scene, GameObject& card) {
    GameObject& row = Node(scene, "Stars", card);
    row.GetRectTransform()->Place({0.5f, 1}, {3 * kResultStar + 60, kResultStar}, {0, -155});
    auto* stars = row.AddComponent<ResultStars>();
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Node(scene, "Star", row);
        // The stars are 160 apart, at -160, 0 and 160; the outer edges reach 225 to each side,
        // which fills the row's 450.
        star.GetRectTransform()->Place({0.5f, 0.5f}, {kResultStar, kResultStar},
                                       {static_cast<float>(i - 1) * (kResultStar + 30), 0});
        // Added from left to right, so index 0 is the left star. Each starts in the component's
        // own emptyColor.
        stars->_stars.emplace_back(&AddPicture(star, StarSprite(), stars->emptyColor));
    }
    // A card without a Title node leaves _title unset.
    if (GameObject* title = card.Find("Title")) stars->_title = title->GetComponent<Text>();
    GameObject& note = Node(scene, "Note", card);
    // The row of stars ends at 155 + 130 = 285 below the card's top, so the note starts just under
    // it.
    note.GetRectTransform()->Place({0.5f, 1}, {760, 44}, {0, -288});
    stars->_note = &AddLabel(note, "", kSmallFont - 6, kSubtleText);
}

}  // namespace

void BuildRewards(Scene& scene, GameObject& game, GameObject& canvas) {
    game.AddComponent<Rewards>();

    // Made before the counters because CoinCounter is given its transform below.
    GameObject& flights = Node(scene, "CoinFlights", canvas);
    flights.GetRectTransform()->Stretch();

    // If nothing is found at one of these paths, that part is left out without a message, so
    // renaming a node there drops its rewards.
    if (GameObject* header = scene.Find("Canvas/Gameplay/Header")) {
        // Clear of "LEVEL 100" on the same line, and of three-digit totals.
        const Counter stars = BuildCounter(scene, *header, "StarTotal", 380, StarSprite());
        auto* total = header->AddComponent<StarTotal>();
        total->_label = stars.label;
        total->_icon = stars.icon;
        const Counter coins = BuildCounter(scene, *header, "Coins", 520, CoinSprite());
        auto* counter = header->AddComponent<CoinCounter>();
        counter->_label = coins.label;
        counter->_icon = coins.icon;
        counter->_flights = &flights.GetTransform();
        counter->coinSprite = CoinSprite();
    }
    if (GameObject* gameplay = scene.Find("Canvas/Gameplay")) BuildHint(scene, *gameplay);
    if (GameObject* card = scene.Find("Canvas/Result/Card")) BuildResultStars(scene, *card);
}

}  // namespace App
