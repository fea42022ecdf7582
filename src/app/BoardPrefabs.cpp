#include "src/app/BoardPrefabs.h"

#include <algorithm>
#include <string_view>

#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "src/app/Authoring.h"
#include "src/app/Theme.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/board/Pool.h"
#include "src/board/SendIconLook.h"
#include "src/board/TrayLayout.h"
#include "src/board/WordCell.h"
#include "src/content/LevelsData.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/game/LevelController.h"
#include "src/interaction/BackToPool.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/ChainColumnsFit.h"
#include "src/interaction/ChainController.h"
#include "src/interaction/ClckAnimHandler.h"
#include "src/interaction/DragAndDrop.h"
#include "src/interaction/DragAndDropAnimControll.h"
#include "src/messenger/TypingNote.h"

using namespace Engine;
using namespace App::Theme;
using namespace App::Authoring;
using TAVU::Animations::TweenAppendSequence;

namespace App {

namespace {

// Layout of the board below the reply line, in canvas units from its top.
constexpr float kRowsTop = kBoardMargin;
constexpr float kChainTop = kBoardPadding + kChainLabelHeight + kChainLabelGap;

RectTransform& Rect(GameObject& node) {
    return *node.GetRectTransform();
}

// A child centred on its parent, offset by position.
GameObject& Centered(Scene& scene, const char* name, GameObject& parent, Vec2 size,
                     Vec2 position = {}) {
    GameObject& node = Node(scene, name, parent);
    Rect(node).Place({0.5f, 0.5f}, size, position);
    return node;
}

GameObject& Stretched(Scene& scene, const char* name, GameObject& parent, Vec2 inset = {}) {
    GameObject& node = Node(scene, name, parent);
    Rect(node).Stretch(inset, inset);
    return node;
}

Image& AddEmoji(GameObject& node) {
    Image& image = AddImage(node, nullptr, Color::White());
    image.SetPreserveAspect(true);
    return image;
}

// Animation records.
TweenAppendSequence::Animations ScaleTo(Vec3 to, float duration, Ease ease, int loops = 0,
                                        LoopType loopType = LoopType::Restart) {
    TweenAppendSequence::Animations a;
    a.animType = TweenAppendSequence::AnimTypes::scale;
    a.Ease = ease;
    a.changeVector = to;
    a.duration = duration;
    a.loopsAmoungt = loops;
    a.loopType = loopType;
    return a;
}

TweenAppendSequence::Animations MoveTo(Vec3 to, float duration, Ease ease, int loops,
                                       LoopType loopType) {
    TweenAppendSequence::Animations a = ScaleTo(to, duration, ease, loops, loopType);
    a.animType = TweenAppendSequence::AnimTypes::movement;
    return a;
}

TweenAppendSequence::AnimationsSimultanious Group(
    TweenAppendSequence::List<TweenAppendSequence::Animations> tweens, Vec3 startScale = {}) {
    TweenAppendSequence::AnimationsSimultanious g;
    g.animationsSimultanious = std::move(tweens);
    g.startScale = startScale;
    return g;
}

// A colour fade of the node's picture.
TweenAppendSequence::Animations Fade(Color from, Color to, float duration) {
    TweenAppendSequence::Animations a;
    a.animType = TweenAppendSequence::AnimTypes::color;
    a.Ease = Ease::OutQuad;
    a.startColor = from;
    a.endColor = to;
    a.duration = duration;
    return a;
}

// Snaps bigger and settles back: the pop of a piece set down.
TweenAppendSequence::AnimationsSimultanious Pop(float from) {
    return Group({ScaleTo({1, 1, 1}, 0.28f, Ease::OutBack)}, {from, from, 1});
}

using AnimationGroups = TweenAppendSequence::List<TweenAppendSequence::AnimationsSimultanious>;

TweenAppendSequence& AddAnimator(GameObject& node, AnimationGroups groups, bool moves) {
    auto* animator = node.AddComponent<TweenAppendSequence>();
    animator->controlableByScript = true;
    animator->hasScale = true;
    animator->hasMovement = moves;
    animator->_animationsSequence = std::move(groups);
    return *animator;
}

// The pictures of the pieces the templates make, looked up once.
struct Pictures {
    const Sprite* slot = Picture("image:images/slot.png");
    const Sprite* ring = Picture("image:images/ring.png");
    const Sprite* tile = Picture("image:images/tile.png");
    const Sprite* liftShadow = Picture("image:images/lift_shadow.png");
    const Sprite* outlineRight = Picture("image:images/outline_right.png");
    const Sprite* outlineWrong = Picture("image:images/outline_wrong.png");
    const Sprite* chainNormal = Picture("image:images/chain_normal.png");
    const Sprite* chainRight = Picture("image:images/chain_right.png");
    const Sprite* chainWrong = Picture("image:images/chain_wrong.png");
};

// A rounded slot with a light border: where a tile goes.
GameObject& BuildSlot(Scene& scene, GameObject& parent, const Pictures& pictures, Vec2 size,
                      Vec2 position, bool question) {
    GameObject& slot = Centered(scene, "Slot", parent, size, position);
    AddSliced(slot, pictures.slot, Color::White(), true);
    if (question)
        AddLabel(Stretched(scene, "Mark", slot), "", kTileFont * 0.8f, kSlotMark,
                 {.bold = true, .wrapping = false})
            .SetText("?");
    return slot;
}

// The mark of the cell a carried tile would land in: a ring just outside
// the slot, shown by the cell while the tile is over it.
GameObject& BuildDropHighlight(Scene& scene, GameObject& slot, const Pictures& pictures) {
    GameObject& mark =
        Stretched(scene, "DropHighlight", slot, {-kDropHighlightGap, -kDropHighlightGap});
    AddSliced(mark, pictures.ring, kAccent);
    mark.SetActive(false);
    return mark;
}

// The letter cells: the hint above a slot (Default, WithoutEmoji), or a
// bare slot showing the letter it expects (Reverse, whose tiles carry the
// hints: the player matches each emoji to its letter).
Cell* BuildLetterCell(Scene& scene, GameObject* parent, const Pictures& pictures, bool reverse) {
    GameObject& node = scene.CreateObject(reverse ? "ReverseCell" : "Cell", parent);
    const float height = reverse ? kCellSize : kCellHeight;
    Rect(node).SetSizeDelta({kCellSize, height});
    auto* cell = node.AddComponent<Cell>();
    cell->type = reverse ? UnitType::ReverseCell : UnitType::Cell;
    cell->CorrectHighlight = kRight;
    cell->DefaultHighlight = kWordText;
    // Every direct child moves in the start animation.
    GameObject& hint =
        Centered(scene, "Hint", node, reverse ? Vec2{1, 1} : Vec2{kHintSize, kHintSize},
                 {0, (height - kHintSize) / 2});
    cell->_emojiHolder = &AddEmoji(hint);
    GameObject& slot = BuildSlot(scene, node, pictures, {kCellSize, kCellSize},
                                 {0, (kCellSize - height) / 2}, false);
    cell->_letterHolder = &Rect(slot);
    cell->_dropHighlight = &BuildDropHighlight(scene, slot, pictures);
    if (reverse) {
        cell->DefaultHighlight = kSlotLetter;
        cell->_letterLabel = &AddLabel(Stretched(scene, "Letter", slot), "", kTileFont * 0.8f,
                                       kSlotLetter, {.bold = true, .wrapping = false});
    }
    return cell;
}

// The word cells: a wide card with the text on the left and the slot for
// the emoji on the right.
WordCell* BuildWordCell(Scene& scene, GameObject* parent, const Pictures& pictures,
                        const char* name, float fontSize) {
    GameObject& node = scene.CreateObject(name, parent);
    Rect(node).SetSizeDelta({kWordCellWidth, kWordCellHeight});
    auto* cell = node.AddComponent<WordCell>();
    cell->type = UnitType::WordCell;
    cell->CorrectHighlight = kRight;
    cell->DefaultHighlight = kWordText;
    // One card: the start animation moves the first child.
    GameObject& card = Stretched(scene, "Card", node);
    AddSliced(card, pictures.slot, Color::White(), true);
    const float pad = (kWordCellHeight - kWordSlotSize) / 2;
    const float textWidth = kWordCellWidth - kWordSlotSize - 3 * pad;
    GameObject& word = Centered(scene, "Word", card, {textWidth, kWordCellHeight},
                                {-kWordCellWidth / 2 + pad + textWidth / 2, 0});
    Text& label = AddLabel(word, "", fontSize, kWordText, {.bold = true, .wrapping = false});
    label.SetWrapping(true);
    cell->_letterLabel = &label;
    GameObject& hint = Centered(scene, "Hint", card, {1, 1});
    cell->_emojiHolder = &AddImage(hint, nullptr, Color::Clear());
    GameObject& slot = BuildSlot(scene, card, pictures, {kWordSlotSize, kWordSlotSize},
                                 {kWordCellWidth / 2 - pad - kWordSlotSize / 2, 0}, true);
    cell->_letterHolder = &Rect(slot);
    cell->_dropHighlight = &BuildDropHighlight(scene, slot, pictures);
    return cell;
}

// The outline of a judged tile: a ring and a badge on its corner, right and
// wrong differing in shape (even ring and check, dashed ring and cross) as
// well as in colour.
GameObject& BuildOutline(Scene& scene, GameObject& body, const char* name, const Sprite* picture) {
    GameObject& outline = Node(scene, name, body);
    Rect(outline).Stretch({kTileShadowSide - kOutlineMargin, kTileShadowBelow - kOutlineMargin},
                          {kTileShadowSide - kOutlineMargin, kTileShadowAbove - kOutlineMargin});
    AddSliced(outline, picture, Color::White(), false, kOutlineCorners);
    outline.SetActive(false);
    return outline;
}

// The answer tile. Its first child (the body) moves in the start animation
// and grows while the tile is lifted; under the face it holds a soft shadow
// that shows only while lifted. The face carries the picture, the outlines
// and the animator of the tile's own feedback (press, pop, shake), apart
// from the lift so that neither cuts the other short.
// Every tile copies the same animation tables.
const AnimationGroups& TileLiftGroups() {
    static const AnimationGroups groups{
        Group({ScaleTo({kTileLiftScale, kTileLiftScale, 1}, 0.12f, Ease::OutQuad)}),
        Group({ScaleTo({1, 1, 1}, 0.3f, Ease::OutBack)}),
    };
    return groups;
}
const AnimationGroups& TileShadowGroups() {
    static const AnimationGroups groups{
        Group({Fade(Color::Clear(), kLiftShadow, 0.12f)}),
        Group({Fade(kLiftShadow, Color::Clear(), 0.2f)}),
    };
    return groups;
}
const AnimationGroups& TileFaceGroups() {
    static const AnimationGroups groups{
        Group({ScaleTo({kTilePressScale, kTilePressScale, 1}, 0.08f, Ease::OutQuad)}),
        Pop(1.15f),
        Group({MoveTo({14, 0, 0}, 0.05f, Ease::InOutSine, 6, LoopType::Yoyo)}),
    };
    return groups;
}

ControlableLetter* BuildTile(Scene& scene, GameObject* parent, const Pictures& pictures) {
    GameObject& node = scene.CreateObject("Tile", parent);
    Rect(node).SetSizeDelta({kTileSize, kTileSize});
    node.AddComponent<CanvasGroup>();
    auto* tile = node.AddComponent<ControlableLetter>();
    // Before DragAndDrop: at the end of a tap's pause the pop plays first, so
    // that the shake of a wrong placement, started right after, wins.
    auto* press = node.AddComponent<ClckAnimHandler>();
    // Lifted, the tile rides a little above the finger, which would hide it
    // and the hint of the cell it goes to.
    node.AddComponent<DragAndDrop>()->_offset = {0, kTileLiftRise};

    GameObject& body = Stretched(scene, "Body", node);
    TweenAppendSequence& lift = AddAnimator(body, TileLiftGroups(), true);
    // Each group goes on from the scale the body has (a quick drop settles
    // from wherever the lift got to); the position goes back to rest, also
    // when the start animation was still moving the body.
    lift.hasScale = false;
    auto* lifting = node.AddComponent<DragAndDropAnimControll>();
    lifting->_animator = &lift;
    lifting->_animOnStartDragIndex = kTileLiftAnim;
    lifting->_animOnEndDrag = kTileSettleAnim;

    GameObject& shadow = Node(scene, "LiftShadow", body);
    Rect(shadow).Stretch({-kLiftShadowSpread, -kLiftShadowSpread - kLiftShadowDrop},
                         {-kLiftShadowSpread, -kLiftShadowSpread + kLiftShadowDrop});
    AddSliced(shadow, pictures.liftShadow, Color::Clear());
    auto* shading = node.AddComponent<DragAndDropAnimControll>();
    shading->_animator = &AddAnimator(shadow, TileShadowGroups(), false);
    shading->_animOnStartDragIndex = kTileLiftAnim;
    shading->_animOnEndDrag = kTileSettleAnim;

    // The face reaches past the tile for its resting shadow.
    GameObject& face = Node(scene, "Face", body);
    Rect(face).Stretch({-kTileShadowSide, -kTileShadowBelow},
                       {-kTileShadowSide, -kTileShadowAbove});
    AddSliced(face, pictures.tile, Color::White(), true);
    tile->_animator = &AddAnimator(face, TileFaceGroups(), true);
    tile->_onRed = kTileShakeAnim;
    press->_animator = tile->_animator;
    press->OnClickAnimIndex = kTilePressAnim;
    press->OnAfterTpIndex = kTilePlaceAnim;
    // The rest covers the tile itself.
    const Vec2 faceBottom{kTileShadowSide, kTileShadowBelow};
    const Vec2 faceTop{kTileShadowSide, kTileShadowAbove};
    GameObject& letter = Node(scene, "Letter", face);
    Rect(letter).Stretch(faceBottom, faceTop);
    tile->_letterHolder =
        &AddLabel(letter, "", kTileFont, kTileText, {.bold = true, .wrapping = false});
    GameObject& emoji = Centered(scene, "Emoji", face, {kTileEmojiSize, kTileEmojiSize},
                                 {0, (kTileShadowBelow - kTileShadowAbove) / 2});
    tile->_emojiHolder = &AddEmoji(emoji);
    emoji.SetActive(false);
    tile->_greenOutline = &BuildOutline(scene, face, "GreenOutline", pictures.outlineRight);
    tile->_redOutline = &BuildOutline(scene, face, "RedOutline", pictures.outlineWrong);
    return tile;
}

// One emoji of the chain grid: background and picture in one child, which
// pops when the emoji is linked. It handles no pointer events itself.
EmojiControllable* BuildChainEmoji(Scene& scene, GameObject* parent, const Pictures& pictures) {
    static const AnimationGroups pop{Group({}), Pop(1.25f)};
    GameObject& node = scene.CreateObject("ChainEmoji", parent);
    auto* emoji = node.AddComponent<EmojiControllable>();
    emoji->Normal = pictures.chainNormal;
    emoji->SelectedRight = pictures.chainRight;
    emoji->SelectedWrong = pictures.chainWrong;
    GameObject& body = Stretched(scene, "Body", node);
    AddAnimator(body, pop, false);
    Image& background =
        AddSliced(Stretched(scene, "Background", body), nullptr, Color::White(), true);
    background.SetSprite(emoji->Normal);
    emoji->Background = &background;
    GameObject& icon = Node(scene, "Icon", body);
    const float inset = (1 - kChainEmojiFraction) / 2;
    Rect(icon).SetAnchors({inset, inset}, {1 - inset, 1 - inset});
    Rect(icon).SetSizeDelta({0, 0});
    emoji->Icon = &AddEmoji(icon);
    return emoji;
}

// One link of the chain: a thick round-capped line whose drawing space is the
// chain node's own (anchored at its pivot), left out of the grid's layout.
UILineRenderer* BuildChainLine(Scene& scene, GameObject* parent) {
    GameObject& node = scene.CreateObject("ChainLine", parent);
    Rect(node).Place({0.5f, 1}, {0, 0});
    node.AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto* line = node.AddComponent<UILineRenderer>();
    line->SetThickness(kChainLineThickness);
    line->SetRoundCaps(true);
    return line;
}

ChainCell* BuildChainLabel(Scene& scene, GameObject* parent) {
    GameObject& node = scene.CreateObject("ChainLabel", parent);
    Rect(node).SetSizeDelta({kChainCellWidth, kChainLabelHeight});
    auto* cell = node.AddComponent<ChainCell>();
    // Large text (its grey needs it), wrapping at spaces; it may reach into
    // the gaps beside its column so that a long word keeps to one line.
    GameObject& text = Node(scene, "Text", node);
    Rect(text).Stretch({-kChainSpacingX / 2 + 4, 0}, {-kChainSpacingX / 2 + 4, 0});
    cell->label =
        &AddLabel(text, "", kChainLabelFont, kChainLabel, {.bold = true, .wrapping = false});
    cell->label->SetWrapping(true);
    cell->label->SetLineSpacing(0.85f);
    return cell;
}

// The parts of the reply line that show only with the board.
struct ReplyFaders {
    CanvasGroup* text = nullptr;
    CanvasGroup* caret = nullptr;
};

// The reply line across the top of the board area, with the send control.
ReplyFaders BuildReplyBar(Scene& scene, GameObject& area, LevelBuilder& builder,
                          LevelController& controller) {
    GameObject& bar = Node(scene, "ReplyBar", area);
    Rect(bar).SetAnchors({0, 1}, {1, 1});
    Rect(bar).SetPivot({0.5f, 1});
    Rect(bar).SetSizeDelta({0, kReplyHeight});

    const float margin = kReplyMargin;
    GameObject& line = Node(scene, "ReplyLine", bar);
    Rect(line).Stretch({margin, margin}, {margin * 2 + kSendSize, margin});
    AddSliced(line, Picture("image:images/rounded.png"), kReplyLine);
    GameObject& text = Node(scene, "Text", line);
    Rect(text).Stretch({kReplyTextInset, 0}, {kReplyMargin, 0});
    Text& label =
        AddLabel(text, "", kReplyFont, kReplyText,
                 {.bold = true, .alignment = TextAlignment::MiddleLeft, .wrapping = false});
    label.SetText(std::string_view(""));
    // Room between the masked '_' so that each reads as one blank.
    label.SetCharacterSpacing(kReplyBlankGap, u"_ ");
    label.SetLinksAsPictures(true);  // the chosen final emoji covers its '~'
    // The blanks of the next reply show with its board, not while the contact types.
    CanvasGroup* replyText = text.AddComponent<CanvasGroup>();
    builder.Reply()._textField = &label;
    // Punctuation stays visible in the blanks: "when?" is four letter slots.
    builder.Reply()._unchangeableChars = u".,!?'";
    GameObject& caret = Node(scene, "Caret", line);
    Rect(caret).SetSizeDelta({kReplyCaretWidth, kReplyFont * 1.1f});
    AddImage(caret, nullptr, kAccent);
    caret.SetActive(false);
    builder.Reply()._typingCaret = &Rect(caret);
    // It waits for the board too (a word may type in while the contact types).
    CanvasGroup* caretFader = caret.AddComponent<CanvasGroup>();
    // The chosen final emoji, laid over the '~' that stands for it.
    builder.Reply().SmileTemplate = Template<Image>([](Scene& s, GameObject* parent) {
        GameObject& smile = s.CreateObject("Smile", parent);
        Rect(smile).SetSizeDelta({kReplySmileSize, kReplySmileSize});
        return &AddEmoji(smile);
    });

    GameObject& send = Node(scene, "Send", bar);
    Rect(send).Place({1, 0.5f}, {kSendSize, kSendSize}, {-margin, 0});
    // A white disc coloured by the button's state.
    AddImage(send, Picture("image:images/circle.png"), Color::White(), true);
    auto* button = send.AddComponent<Button>();
    ButtonColors colors;
    colors.normal = kAccent;
    colors.highlighted = kAccent * Color(0.92f, 0.92f, 0.92f, 1);
    colors.pressed = kAccent * Color(0.8f, 0.8f, 0.8f, 1);
    colors.disabled = kSendDisabled;
    button->SetColors(colors);
    button->SetInteractable(false);
    auto* look = send.AddComponent<SendIconLook>();
    look->button = button;
    look->enabledColor = kSendIcon;
    look->disabledColor = kSendIconDisabled;
    look->icon = &AddImage(Stretched(scene, "Icon", send, {kSendIconInset, kSendIconInset}),
                           Picture("image:images/send.png"), kSendIconDisabled);
    controller._sentButton = button;
    controller._tweenAppendSequence = &AddAnimator(
        send,
        {
            Pop(0.82f),
            Group({ScaleTo({1.14f, 1.14f, 1}, 0.32f, Ease::InOutSine, 4, LoopType::Yoyo)}),
        },
        false);
    return {replyText, caretFader};
}

// A row of cells: as wide as its cells, centred, scaled down by the builder
// when wider than the canvas.
RectTransform& BuildRow(Scene& scene, GameObject& rows, const char* name) {
    GameObject& row = Node(scene, name, rows);
    // Scaled about its middle, so a scaled-down row stays centred.
    Rect(row).SetPivot({0.5f, 0.5f});
    auto* layout = row.AddComponent<HorizontalLayoutGroup>();
    // The margins count in the row's width, so a row fitted to the canvas
    // keeps them.
    layout->SetPadding({kBoardMargin, kBoardMargin, 0, 0});
    layout->SetSpacing(kSpacing);
    layout->SetChildAlignment(TextAnchor::LowerCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* fit = row.AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    return Rect(row);
}

GameObject& TopNode(Scene& scene, const char* name, GameObject& parent, float fromTop, Vec2 size) {
    GameObject& node = Node(scene, name, parent);
    Rect(node).Place({0.5f, 1}, size, {0, -fromTop});
    return node;
}

template <typename T>
T& Find(Scene& scene, GameObject& area) {
    if (T* found = scene.FindObjectOfType<T>()) return *found;
    return *scene.CreateObject(Component::QualifiedTypeName(typeid(T)), &area, true)
                .AddComponent<T>();
}

}  // namespace

void BuildBoardArea(GameObject& area) {
    Scene& scene = area.GetScene();
    LevelBuilder& builder = Find<LevelBuilder>(scene, area);
    LevelController& controller = Find<LevelController>(scene, area);
    Pool& pool = Find<Pool>(scene, area);

    const ReplyFaders replyFaders = BuildReplyBar(scene, area, builder, controller);

    GameObject& board = Node(scene, "Board", area);
    Rect(board).Stretch({0, 0}, {0, kReplyHeight});
    AddImage(board, nullptr, kBoard);
    // Pieces fly in from outside in the start animation: seen only inside
    // the board, never over the reply line or below the screen.
    board.AddComponent<RectMask2D>();
    builder.groups = {board.AddComponent<CanvasGroup>(), replyFaders.text, replyFaders.caret};

    // Over the hidden board while the contact types.
    GameObject& note = Node(scene, "TypingNote", area);
    Rect(note).Stretch({0, 0}, {0, kReplyHeight});
    auto* typingNote = note.AddComponent<TypingNote>();
    typingNote->group = note.AddComponent<CanvasGroup>();
    typingNote->group->SetBlocksRaycasts(false);
    GameObject& noteText = Node(scene, "Text", note);
    Rect(noteText).Stretch();
    typingNote->label =
        &AddLabel(noteText, "", kBodyFont, kSubtleText, {.bold = false, .wrapping = false});

    // Kept between the cells and the tray by the tray's layout.
    GameObject& center = Node(scene, "Center", board);
    Rect(center).Place({0.5f, 0}, {0, 0}, {0, kCenterFromBottom});
    builder.Center = &Rect(center);

    // The rows of cells, centred in the space above the tray (the tray's
    // layout keeps the bottom of this node on the tray).
    GameObject& rows = Node(scene, "Rows", board);
    Rect(rows).Stretch({0, kCenterFromBottom}, {0, kRowsTop});
    // Rows too tall for their room overflow from the top and are shrunk by
    // the tray's layout about the top, so they end just above the tray.
    Rect(rows).SetPivot({0.5f, 1});
    auto* stack = rows.AddComponent<VerticalLayoutGroup>();
    stack->SetSpacing(kRowSpacing);
    stack->SetChildAlignment(TextAnchor::MiddleCenter);
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    builder.lines.clear();
    for (const char* name : {"Row0", "Row1", "Row2"})
        builder.lines.emplace_back(&BuildRow(scene, rows, name));
    for (std::size_t i = 1; i < builder.lines.size(); ++i)
        builder.lines[i]->GetGameObject().SetActive(false);

    // The answer pool: a tray along the bottom, its tiles in balanced rows.
    GameObject& answers = Node(scene, "AnswerPool", board);
    const float padding = kPoolPadding;
    Rect(answers).Place({0.5f, 0}, {kPoolWidth, kTileSize + 2 * padding}, {0, kBoardMargin});
    AddSliced(answers, Picture("image:images/rounded.png"), kPoolTray, true);
    auto* tray = answers.AddComponent<TrayLayout>();
    tray->SetPadding({padding, padding, padding, padding});
    tray->SetChildAlignment(TextAnchor::MiddleCenter);
    tray->cellSize = {kTileSize, kTileSize};
    tray->spacing = kPoolSpacing;
    tray->cells = builder.lines[0].Get();
    tray->rows = &Rect(rows);
    tray->rowsTop = kRowsTop;
    tray->gap = kBoardMargin;
    tray->center = &Rect(center);
    answers.AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    answers.AddComponent<BackToPool>();
    builder.linePool = &Rect(answers);

    // The cue of a wrong row, over the tray (empty by then, all its tiles in
    // the cells), so that it never hides the tiles that shake.
    GameObject& cue = Node(scene, "WrongCue", board);
    Rect(cue).Place({0.5f, 0}, {kWrongCueWidth, kWrongCueHeight},
                    {0, kBoardMargin + (kTileSize + 2 * kPoolPadding - kWrongCueHeight) / 2});
    AddSliced(cue, Picture("image:images/rounded.png"), kHeader);
    AddSliced(Stretched(scene, "Ring", cue), Picture("image:images/ring.png"), kWrong);
    AddLabel(Stretched(scene, "Text", cue), "", kBodyFont, kHeaderText,
             {.bold = true, .wrapping = false})
        .SetText("Not quite, try again");
    cue.SetActive(false);
    controller._wrongCue = &cue;

    // The chain puzzle: a label row over a grid filled column by column.
    GameObject& labels =
        TopNode(scene, "ChainCells", board, kBoardPadding, {kChainCellWidth, kChainLabelHeight});
    auto* labelGrid = labels.AddComponent<GridLayoutGroup>();
    labelGrid->SetCellSize({kChainCellWidth, kChainLabelHeight});
    labelGrid->SetSpacing({kChainSpacingX, 0});
    labelGrid->SetConstraint(GridLayoutGroup::ConstraintKind::FixedColumnCount);
    builder.ChainCells = &Rect(labels);

    GameObject& chain = TopNode(scene, "Chain", board, kChainTop, {kChainCellWidth, 0});
    AddImage(chain, nullptr, Color::Clear(), true);  // takes the chain gestures
    auto* emojiGrid = chain.AddComponent<GridLayoutGroup>();
    emojiGrid->SetStartAxis(GridLayoutGroup::StartAxisKind::Vertical);
    emojiGrid->SetConstraint(GridLayoutGroup::ConstraintKind::FixedColumnCount);
    emojiGrid->SetSpacing({kChainSpacingX, kChainRowSizes[0].spacing});
    chain.AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    auto* chains = chain.AddComponent<ChainController>();
    chains->Container = emojiGrid;
    // Grid cells by the tallest column: shorter cells for taller columns.
    chains->SizesData.clear();
    for (const ChainRowSize& row : kChainRowSizes) {
        chains->SizesData.push_back(
            {row.tallestColumn, {kChainCellWidth, row.height}, row.spacing});
    }
    chains->RightColorLine = kRight;
    chains->WrongColorLine = kWrong;
    chains->LineRendererTemplate = Template<UILineRenderer>(BuildChainLine);
    auto* fit = chain.AddComponent<ChainColumnsFit>();
    fit->emojis = emojiGrid;
    fit->labels = labelGrid;
    fit->labelFont = kChainLabelFont;
    builder.Chain = &Rect(chain);

    // Templates.
    const Pictures pictures;
    auto letterCell =
        UnitTemplate::Of<Cell>(UnitType::Cell, Template<Cell>([pictures](Scene& s, GameObject* p) {
                                   return BuildLetterCell(s, p, pictures, false);
                               }));
    auto reverseCell = UnitTemplate::Of<Cell>(UnitType::ReverseCell,
                                              Template<Cell>([pictures](Scene& s, GameObject* p) {
                                                  return BuildLetterCell(s, p, pictures, true);
                                              }));
    auto wordCell = UnitTemplate::Of<WordCell>(
        UnitType::WordCell, Template<WordCell>([pictures](Scene& s, GameObject* p) {
            return BuildWordCell(s, p, pictures, "WordCell", kWordFont);
        }));
    pool.IPullableTemplates = {letterCell, reverseCell, wordCell};
    builder._cellTemplate = letterCell;
    builder._wordCellTemplate = wordCell;
    builder._finalCellTemplate = Template<Cell>([pictures](Scene& s, GameObject* p) -> Cell* {
        return BuildWordCell(s, p, pictures, "FinalCell", kFinalWordFont);
    });
    builder._letterTemplate = Template<ControlableLetter>(
        [pictures](Scene& s, GameObject* p) { return BuildTile(s, p, pictures); });
    builder.chainTemplate = Template<EmojiControllable>(
        [pictures](Scene& s, GameObject* p) { return BuildChainEmoji(s, p, pictures); });
    builder.chainCellTemplate = Template<ChainCell>(BuildChainLabel);
}

}  // namespace App
