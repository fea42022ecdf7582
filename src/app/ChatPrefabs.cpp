/*
 * Builds the chat's scroll view, typing indicators and sticker confetti in code, and supplies the
 * builder functions behind the bubble templates. BuildChat puts the nodes under the gameplay
 * screen and then fills in the MessagerController's fields, the four templates among them. A
 * bubble is a row as wide as the chat whose contents are sized by layout groups; shared helpers
 * make the row, body and label, and each builder adds its own parts and wires them into Message.
 * The closing sticker takes its animation states from kStickerMotions, whose names
 * StickerMotionFor turns into tween sequences.
 */
#include "src/app/ChatPrefabs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "engine/scene/Canvas.h"
#include "engine/scene/ContentSizeFitter.h"
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"
#include "engine/scene/LayoutElement.h"
#include "engine/scene/LayoutInterfaces.h"
#include "engine/scene/ScrollRect.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasScaledParticles.h"
#include "engine/ui/FillViewportHeight.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "src/app/Authoring.h"
#include "src/app/Theme.h"
#include "src/content/AlphabetDictionary.h"
#include "src/content/ResultMessageData.h"
#include "src/feedback/ThemeConfetti.h"
#include "src/messenger/BubbleWidth.h"
#include "src/messenger/Message.h"
#include "src/messenger/MessagerController.h"
#include "src/messenger/TypingDots.h"

using namespace Engine;
using namespace App::Theme;
using namespace App::Authoring;

namespace App {

Gradient ConfettiColours(LevelCategories theme) {
    // Fixed keys: every piece takes one whole colour, never a blend of two.
    auto five = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                   std::uint32_t e) {
        // The keys stand 0.2 apart and end at 1, so the five colours get equal shares of the
        // range. The single alpha key keeps every piece opaque here; the fade is a separate
        // gradient in ConfettiShape.
        return Gradient({{Color::Rgb(a), 0.2f},
                         {Color::Rgb(b), 0.4f},
                         {Color::Rgb(c), 0.6f},
                         {Color::Rgb(d), 0.8f},
                         {Color::Rgb(e), 1}},
                        {{1, 0}}, GradientMode::Fixed);
    };
    // The animals theme and any value without a case share the palette below the switch.
    // BuildResultEffect casts plain indices to the enum, so a theme without a palette of its own
    // still gets colours.
    switch (theme) {
        case LevelCategories::camping:
            return five(0x2DC653, 0xFF7F11, 0xFFD60A, 0x48CAE4, 0xFF4D6D);
        case LevelCategories::halloween:
            return five(0xFF7518, 0x9D4EDD, 0xA7F432, 0xFFC300, 0xF72585);
        case LevelCategories::animals:
            break;
    }
    return five(0xFF5C8A, 0xFF9F1C, 0xFFD23F, 0x3BCEAC, 0x4CC9F0);
}

namespace {

// Minimum and preferred size are equal, so a parent group that controls its children has no room
// to shrink the node below the given size when space runs short.
LayoutElement& Size(GameObject& node, float width, float height) {
    auto* e = node.AddComponent<LayoutElement>();
    e->SetMinWidth(width);
    e->SetPreferredWidth(width);
    e->SetMinHeight(height);
    e->SetPreferredHeight(height);
    return *e;
}

Image& Rounded(GameObject& node, Color color) {
    return AddSliced(node, Picture("image:images/rounded.png"), color, false, kBubbleCorners);
}

// The group sizes its children from their own layout values and does not stretch them over spare
// room. That spare room is what lets the alignment push a bubble to the left or right side of its
// row.
template <typename Group>
Group& Row(GameObject& node, TextAnchor alignment, float spacing, RectOffset padding = {}) {
    auto* group = node.AddComponent<Group>();
    group->SetChildAlignment(alignment);
    group->SetSpacing(spacing);
    group->SetPadding(padding);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    return *group;
}

// The contact's avatar column: the picture sits at the bubble's bottom.
Image& Avatar(Scene& scene, GameObject& row) {
    // The group places children in the order they are made, so this must be called before the
    // bubble body for the picture to stand on its left. No sprite is set here: the returned image
    // goes into Message::_avatar.
    GameObject& avatar = Node(scene, "Avatar", row);
    Size(avatar, kBubbleAvatarSize, kBubbleAvatarSize);
    Image* image = avatar.AddComponent<Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return *image;
}

// Keeps a contact bubble without an avatar in line with the others.
void AvatarSpace(Scene& scene, GameObject& row) {
    // Only the width matters; a height of 1 keeps the spacer from making a low row taller.
    Size(Node(scene, "AvatarSpace", row), kBubbleAvatarSize, 1);
}

Text& Label(Scene& scene, GameObject& bubble, Color color) {
    GameObject& node = Node(scene, "Text", bubble);
    Text* text = node.AddComponent<Text>();
    text->SetFontSize(kBodyFont);
    text->SetColor(color);
    text->SetAlignment(TextAlignment::UpperLeft);
    text->SetWrapping(true);
    text->SetRaycastTarget(false);
    text->SetLinksAsPictures(true);  // an emoji link is drawn as a picture over it
    text->SetKeepShortLastWord(true);
    auto* width = node.AddComponent<BubbleWidth>();
    // The width inside the bubble that text cannot use, here the padding on both sides. A builder
    // that puts something beside the text must add its width, as BuildReply does for the
    // checkmark.
    width->reserved = 2 * kBubblePadding;
    width->widthShare = kBubbleWidthShare;
    return *text;
}

// The row of a bubble: the whole width of the chat, its content on one side.
// Rows that draw inside their rect carry a mask: off screen, the renderer
// skips them whole.
Message& BubbleRow(Scene& scene, GameObject* parent, const char* name, bool mine,
                   bool bounded = true) {
    // The Message component sits on the row itself, not on the bubble body, so the object a
    // template returns is the whole row, avatar included.
    GameObject& row = scene.CreateObject(name, parent);
    Row<HorizontalLayoutGroup>(row, mine ? TextAnchor::LowerRight : TextAnchor::LowerLeft,
                               kBubbleGap);
    if (bounded) row.AddComponent<RectMask2D>();
    return *row.AddComponent<Message>();
}

GameObject& BubbleBody(Scene& scene, GameObject& row, Color color) {
    GameObject& body = Node(scene, "Bubble", row);
    Rounded(body, color);
    // Children stand side by side, aligned to the bottom, so a reply's checkmark stays beside the
    // last line of a tall text. The gap of 10 is counted again in BuildReply's reserved width;
    // change both together.
    Row<HorizontalLayoutGroup>(body, TextAnchor::LowerRight, 10,
                               {kBubblePadding, kBubblePadding, kBubblePaddingY, kBubblePaddingY});
    return body;
}

Template<Image> SmileTemplate() {
    return Template<Image>([](Scene& scene, GameObject* parent) {
        GameObject& node = scene.CreateObject("Smile", parent);
        // A little larger than the text, 1.15 times the body font: with a font of 40 the picture
        // is 46 on each side.
        node.GetRectTransform()->Place({0.5f, 0.5f}, {kBodyFont * 1.15f, kBodyFont * 1.15f});
        Image* image = node.AddComponent<Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        return image;
    });
}

Message* BuildAnswer(Scene& scene, GameObject* parent) {
    Message& message = BubbleRow(scene, parent, "AnswerBubble", false);
    message.kind = ChatBubble::Kind::Answer;
    GameObject& row = message.GetGameObject();
    message._avatar = &Avatar(scene, row);
    GameObject& body = BubbleBody(scene, row, kContactBubble);
    message._messageHolder = &body;
    message._text = &Label(scene, body, kContactText);
    message.AutoNextLineCharsCount = kBubbleLineChars;
    message.SmileTemplate = SmileTemplate();
    return &message;
}

// Shares the row, avatar and body with BuildAnswer, but the bubble's size comes from a fixed
// square holder instead of the text, and no smile template is set.
Message* BuildAnswerPicture(Scene& scene, GameObject* parent) {
    Message& message = BubbleRow(scene, parent, "AnswerPictureBubble", false);
    message.kind = ChatBubble::Kind::Picture;
    GameObject& row = message.GetGameObject();
    message._avatar = &Avatar(scene, row);
    GameObject& body = BubbleBody(scene, row, kContactBubble);
    message._messageHolder = &body;
    // Replaces the padding BubbleBody has just set, giving the picture an even border of 16 on all
    // sides.
    body.GetComponent<HorizontalLayoutGroup>()->SetPadding({16, 16, 16, 16});
    GameObject& holder = Node(scene, "IconHolder", body);
    Size(holder, kPictureSize, kPictureSize);
    message.IconHolder = &holder;
    GameObject& icon = Node(scene, "Icon", holder);
    // The icon fills the holder and keeps its aspect, so a picture that is not square leaves empty
    // bands while the bubble keeps its size.
    icon.GetRectTransform()->Stretch();
    Image* picture = icon.AddComponent<Image>();
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    message.Icon = picture;
    // The label takes no room: a picture bubble has no text.
    Text& text = Label(scene, body, kContactText);
    text.GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    message._text = &text;
    message.AutoNextLineCharsCount = kBubbleLineChars;
    return &message;
}

// The player's side of the chat: the row is aligned right and has no avatar or spacer. The
// checkmark is made after the label so that it lands to the right of the text.
Message* BuildReply(Scene& scene, GameObject* parent) {
    Message& message = BubbleRow(scene, parent, "ReplyBubble", true);
    message.kind = ChatBubble::Kind::Reply;
    GameObject& row = message.GetGameObject();
    GameObject& body = BubbleBody(scene, row, kPlayerBubble);
    message._messageHolder = &body;
    Text& text = Label(scene, body, kPlayerText);
    // Makes the text wrap earlier by the checkmark's width and the body's gap of 10. Without it a
    // long line and the checkmark together would be wider than the bubble's share of the chat.
    text.GetGameObject().GetComponent<BubbleWidth>()->reserved += kSeenSize + 10;
    message._text = &text;
    GameObject& seen = Node(scene, "Seen", body);
    Size(seen, kSeenSize, kSeenSize * 0.625f);
    Image* check = seen.AddComponent<Image>();
    check->SetPreserveAspect(true);
    check->SetRaycastTarget(false);
    message.seenCheckmark = check;
    message.seenStage1 = Picture("image:images/check_sent.png");
    message.seenStage2 = Picture("image:images/check_read.png");
    message.seenTime = kSeenTime;
    message.AutoNextLineCharsCount = kBubbleLineChars;
    message.SmileTemplate = SmileTemplate();
    return &message;
}

// One state per sticker: the sticker emoji and a motion of its own. Each
// loop ends at rest (centred, scale 1), and the motion stops after a few.
struct StickerMotion {
    const char* state;
    const char* emoji;
    const char* secondEmoji;  // frames alternate with it when set
};
// Each state name must match a branch in StickerMotionFor; a name without one shows its emoji but
// does not move. The array size must equal the number of entries: a larger size would leave null
// names, from which BuildResult cannot make strings.
constexpr std::array<StickerMotion, 13> kStickerMotions = {{
    {"Wink", "😉", "🙂"},
    {"Heart", "❤️", nullptr},
    {"Glasses", "😎", nullptr},
    {"Angry", "😠", "😡"},
    {"Biceps", "💪", nullptr},
    {"Crying", "😢", "😭"},
    {"Devil", "😈", nullptr},
    {"HeartEyes", "😍", nullptr},
    {"Laughing", "😂", "🤣"},
    {"Sad", "😞", nullptr},
    {"Scream", "😱", nullptr},
    {"SmileWithSweat", "😅", nullptr},
    {"Smirk", "😏", nullptr},
}};

// A small builder around one sequence. Move and Scale only make tweens; nothing joins the sequence
// until the tween is passed to Then or With.
struct Motion {
    RectTransform* rt;
    TweenManager& tweens;
    SequenceHandle seq;
    TweenHandle Move(Vec2 to, float seconds, Ease ease = Ease::InOutSine) {
        // The closures capture this copy of the pointer, not the Motion, which is a local of
        // StickerMotionFor and is gone by the time the tweens run. The node itself must outlive
        // them.
        RectTransform* r = rt;
        return tweens
            .To(
                r, [r] { return r->AnchoredPosition(); },
                [r](Vec2 v) { r->SetAnchoredPosition(v); }, to, seconds)
            .SetEase(ease);
    }
    TweenHandle Scale(Vec2 to, float seconds, Ease ease = Ease::InOutSine) {
        RectTransform* r = rt;
        return tweens
            .To(
                r, [r] { return r->LocalScale(); }, [r](Vec3 v) { r->SetLocalScale(v); },
                Vec3(to.x, to.y, 1), seconds)
            .SetEase(ease);
    }
    // Then starts its tween after all that is already in the sequence, and With starts it together
    // with the last one appended. A move and a scale of 0.5 s each take 1 s with Then, but 0.5 s
    // when the second uses With.
    Motion& Then(const TweenHandle& t) {
        seq.Append(t);
        return *this;
    }
    Motion& With(const TweenHandle& t) {
        seq.Join(t);
        return *this;
    }
};

SequenceHandle StickerMotionFor(std::string_view state, GameObject& node, TweenManager& tweens) {
    RectTransform* rt = node.GetRectTransform();
    // A motion stopped halfway would leave the node moved or scaled, so each one starts by putting
    // it back to rest.
    rt->SetAnchoredPosition({0, 0});
    rt->SetLocalScale(Vec3::One());
    Motion m{rt, tweens, tweens.CreateSequence()};
    const Vec2 rest(0, 0), one(1, 1);
    // The default number of runs; branches whose loop is very short, long or meant to happen once
    // set their own.
    int loops = 3;
    if (state == "Wink") {
        m.Then(m.Scale({1.15f, 1.15f}, 0.15f, Ease::OutQuad))
            .Then(m.Scale(one, 0.25f, Ease::OutBack));
        m.seq.AppendInterval(0.4f);
    } else if (state == "Heart") {  // a heartbeat: two beats, a pause
        m.Then(m.Scale({1.28f, 1.28f}, 0.12f, Ease::OutQuad))
            .Then(m.Scale(one, 0.12f, Ease::InQuad));
        m.Then(m.Scale({1.18f, 1.18f}, 0.1f, Ease::OutQuad))
            .Then(m.Scale(one, 0.16f, Ease::InQuad));
        m.seq.AppendInterval(0.35f);
    } else if (state == "Glasses") {  // drops in from above and bounces
        // The start height is set directly, so the one tween has a drop of 140 to cover. It runs
        // once, as a repeat would lift the sticker back up in a single jump.
        rt->SetAnchoredPosition({0, 140});
        m.Then(m.Move(rest, 0.8f, Ease::OutBounce));
        m.seq.AppendInterval(0.5f);
        loops = 1;
    } else if (state == "Angry") {  // shakes
        // The swings shrink from 16 to 12 and the last step returns to 0. Five steps of 0.05 s and
        // the pause make 0.6 s a loop, 1.8 s for three.
        for (float x : {16.0f, -16.0f, 12.0f, -12.0f, 0.0f})
            m.Then(m.Move({x, 0}, 0.05f, Ease::Linear));
        m.seq.AppendInterval(0.35f);
    } else if (state == "Biceps") {  // flexes: wide and short, then tall
        m.Then(m.Scale({1.22f, 0.88f}, 0.16f, Ease::OutQuad)).Then(m.Scale({0.94f, 1.12f}, 0.14f));
        m.Then(m.Scale(one, 0.2f, Ease::OutBack));
        m.seq.AppendInterval(0.25f);
    } else if (state == "Crying") {  // sobs: sinks and squashes
        m.Then(m.Move({0, -10}, 0.35f)).With(m.Scale({1.04f, 0.94f}, 0.35f));
        m.Then(m.Move(rest, 0.35f)).With(m.Scale(one, 0.35f));
    } else if (state == "Devil") {  // sways, grown
        // The middle move crosses 36 units, twice as far as the first, and so gets 0.5 s instead
        // of 0.3 s to keep a similar pace. The growth is undone last, after the sway is back at
        // the centre.
        m.Then(m.Scale({1.12f, 1.12f}, 0.2f))
            .Then(m.Move({-18, 0}, 0.3f))
            .Then(m.Move({18, 0}, 0.5f));
        m.Then(m.Move(rest, 0.3f)).Then(m.Scale(one, 0.2f));
    } else if (state == "HeartEyes") {  // floats up dreamily, pulsing
        m.Then(m.Move({0, 26}, 0.5f, Ease::OutSine))
            .With(m.Scale({1.15f, 1.15f}, 0.5f, Ease::OutSine));
        m.Then(m.Move(rest, 0.5f, Ease::InSine)).With(m.Scale(one, 0.5f, Ease::InSine));
    } else if (state == "Laughing") {  // quick hops
        // One hop lasts only 0.2 s, so eight loops are needed to fill 1.6 s.
        m.Then(m.Move({0, 20}, 0.1f, Ease::OutQuad)).Then(m.Move(rest, 0.1f, Ease::InQuad));
        loops = 8;
    } else if (state == "Sad") {  // droops slowly
        m.Then(m.Move({0, -22}, 0.8f)).With(m.Scale({0.96f, 0.9f}, 0.8f));
        m.seq.AppendInterval(0.3f);
        m.Then(m.Move(rest, 0.6f)).With(m.Scale(one, 0.6f));
        loops = 2;
    } else if (state == "Scream") {  // grows in a fright and trembles
        m.Then(m.Scale({1.4f, 1.4f}, 0.15f, Ease::OutBack));
        // The tremble runs while the sticker is still at scale 1.4; shrinking back is a separate
        // step after it. A loop takes 0.15 + 0.2 + 0.3 = 0.65 s.
        for (float x : {6.0f, -6.0f, 6.0f, -6.0f, 0.0f})
            m.Then(m.Move({x, 0}, 0.04f, Ease::Linear));
        m.Then(m.Scale(one, 0.3f));
        loops = 2;
    } else if (state == "SmileWithSweat") {  // a nervous shuffle down and aside
        m.Then(m.Move({10, -8}, 0.18f)).Then(m.Move({-10, -8}, 0.18f)).Then(m.Move(rest, 0.18f));
        m.seq.AppendInterval(0.3f);
    } else if (state == "Smirk") {  // slides aside, leans, comes back
        m.Then(m.Move({30, 0}, 0.3f, Ease::OutCubic)).With(m.Scale({1.1f, 0.96f}, 0.3f));
        m.seq.AppendInterval(0.3f);
        m.Then(m.Move(rest, 0.3f)).With(m.Scale(one, 0.3f));
        loops = 2;
    }
    // Restart plays the sequence again from its beginning, so a branch that did not end at rest
    // would jump at each repeat. An unknown state reaches this point with an empty sequence and
    // leaves the sticker still.
    m.seq.SetLoops(loops, LoopType::Restart);
    return m.seq;
}

Message* BuildResult(Scene& scene, GameObject* parent) {
    // The sticker's motion reaches past its row, so this row is not masked.
    Message& message = BubbleRow(scene, parent, "ResultBubble", false, false);
    message.kind = ChatBubble::Kind::Sticker;
    GameObject& row = message.GetGameObject();
    // The sticker has no avatar, yet it and the bubble below it must start at the same left edge
    // as the contact's other bubbles.
    AvatarSpace(scene, row);
    GameObject& column = Node(scene, "Column", row);
    Row<VerticalLayoutGroup>(column, TextAnchor::LowerLeft, 8);
    GameObject& holder = Node(scene, "StickerHolder", column);
    // The layout sees only this fixed holder. The motion acts on the child inside it, so scaling
    // or moving the sticker neither shifts the bubble below nor gets overwritten by the column's
    // layout.
    Size(holder, kStickerSize, kStickerSize);
    GameObject& sticker = Node(scene, "Sticker", holder);
    sticker.GetRectTransform()->Place({0.5f, 0.5f}, {kStickerSize * 0.9f, kStickerSize * 0.9f});
    Image* face = sticker.AddComponent<Image>();
    face->SetPreserveAspect(true);
    face->SetRaycastTarget(false);
    Animator* animator = sticker.AddComponent<Animator>();
    for (const StickerMotion& s : kStickerMotions) {
        AnimatorState state;
        state.name = s.state;
        const std::string first = std::string("emoji:") + s.emoji;
        state.frames.push_back(Picture(first));
        if (s.secondEmoji) {
            const std::string second = std::string("emoji:") + s.secondEmoji;
            // The frames begin and end on the first emoji, so the sticker settles on its main
            // face. Five frames at 3.5 a second last about 1.4 s, independently of how long the
            // tweens run.
            state.frames = {Picture(first), Picture(second), Picture(first), Picture(second),
                            Picture(first)};
            state.frameRate = 3.5f;
        }
        state.loop = false;
        const std::string name = s.state;
        // The closure owns its copy of the name and builds a new sequence on each call, on the
        // node and tween manager passed in.
        state.tweens = [name](GameObject& node, TweenManager& tweens) {
            return StickerMotionFor(name, node, tweens);
        };
        animator->AddState(std::move(state));
    }
    message._emojiHolder = animator;
    GameObject& body = BubbleBody(scene, column, kContactBubble);
    message._messageHolder = &body;
    Text& text = Label(scene, body, kContactText);
    text.SetText(std::string_view("Talk soon!"));
    message._text = &text;
    return &message;
}

// A typing indicator: a small bubble of three hopping dots on one side.
GameObject& BuildTyping(Scene& scene, GameObject& content, const char* name, bool mine) {
    // Both indicators are ordinary rows of the chat's content, so they line up and scroll with the
    // bubbles.
    GameObject& row = Node(scene, name, content);
    Row<HorizontalLayoutGroup>(row, mine ? TextAnchor::LowerRight : TextAnchor::LowerLeft,
                               kBubbleGap);
    if (!mine) AvatarSpace(scene, row);
    GameObject& body = Node(scene, "Bubble", row);
    Rounded(body, mine ? kPlayerBubble : kContactBubble);
    // The body has no layout group to measure its dots, so it needs a fixed size, and the dots are
    // positioned by hand.
    Size(body, kTypingWidth, kTypingHeight);
    auto* dots = body.AddComponent<TypingDots>();
    const Color dotColor = mine ? kTypingDotMineColor : kTypingDotColor;
    for (int i = 0; i < 3; ++i) {
        GameObject& dot = Node(scene, "Dot", body);
        // Anchored on the bubble's middle line; the hop moves y from 0.
        dot.GetRectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        dot.GetRectTransform()->SetSizeDelta({kTypingDotSize, kTypingDotSize});
        // i - 1 gives -1, 0 and 1, which centres the row of dots: with a dot size of 10 they stand
        // at -18, 0 and 18.
        dot.GetRectTransform()->SetAnchoredPosition(
            {(static_cast<float>(i) - 1) * kTypingDotSize * 1.8f, 0});
        Image* image = dot.AddComponent<Image>();
        image->SetSprite(Picture("image:images/circle.png"));
        image->SetColor(dotColor);
        image->SetRaycastTarget(false);
        dots->dots.emplace_back(dot.GetRectTransform());
    }
    // Hidden from the start; an inactive row takes no room in the list.
    row.SetActive(false);
    return row;
}

// Sparkles from the chat's lower left when the sticker arrives.
// One shape of the sticker confetti: a burst from under the sticker.
void ConfettiShape(Scene& scene, GameObject& effect, const char* name, const char* picture,
                   int count, FloatRange size, float aspect) {
    GameObject& node = Node(scene, name, effect);
    node.GetRectTransform()->Stretch();
    auto* scaled = node.AddComponent<CanvasScaledParticles>();
    scaled->size = size;
    // Launch speed and downward pull set how high the pieces fly: one sent straight up at 950
    // against 700 rises about 645 units in 1.36 s, one at 500 about 179 in 0.71 s.
    scaled->speed = {500, 950};
    scaled->gravity = {0, -700};
    scaled->emitter = {120, 40};
    ParticleSystem* p = node.AddComponent<ParticleSystem>();
    p->SetParticleSprite(Picture(picture));
    p->SetAspect(aspect);
    p->SetLooping(false);
    p->SetDuration(1);
    // There is no steady stream: the whole count comes out in the one burst at time 0, and looping
    // is off, so one play gives one burst.
    p->SetEmissionRate(0);
    p->AddBurst(0, count);
    p->SetStartLifetime({0.9f, 1.4f});
    p->SetDirection(90);
    p->SetSpread(110);
    p->SetStartRotation({0, 360});
    p->SetAngularVelocity({-420, 420});
    p->SetStartColorRandom(ConfettiColours(LevelCategories::animals));
    // Alpha stays full for the first 60 percent of a piece's life and then falls to zero. A piece
    // that lives 1 s starts fading at 0.6 s, so it does not vanish abruptly.
    p->SetColorOverLifetime(Gradient({}, {{1, 0}, {1, 0.6f}, {0, 1}}));
    p->SetRaycastTarget(false);
}

GameObject& BuildResultEffect(Scene& scene, GameObject& chat) {
    GameObject& node = Node(scene, "ResultVFX", chat);
    // A small node anchored to the chat's lower left corner and moved right past the avatar
    // column. The three shapes stretch over it and so share one origin; together they throw 50
    // pieces.
    node.GetRectTransform()->Place({0, 0}, {10, 10}, {kBubbleAvatarSize + 200, 160});
    ConfettiShape(scene, node, "Ribbons", "image:images/fx_ribbon.png", 22, {24, 42}, 0.45f);
    ConfettiShape(scene, node, "Dots", "image:images/circle.png", 16, {14, 24}, 1);
    ConfettiShape(scene, node, "Sparks", "image:images/fx_spark.png", 12, {30, 46}, 1);
    auto* theme = node.AddComponent<Feedback::ThemeConfetti>();
    // Slot i holds the palette of the enum value i, so the categories must stay numbered from 0
    // without gaps for the lookup to match.
    for (std::size_t i = 0; i < theme->colours.size(); ++i)
        theme->colours[i] = ConfettiColours(static_cast<LevelCategories>(i));
    return node;
}

}  // namespace

Template<Message> AnswerTemplate() {
    return Template<Message>(BuildAnswer);
}
Template<Message> AnswerPictureTemplate() {
    return Template<Message>(BuildAnswerPicture);
}
Template<Message> ReplyTemplate() {
    return Template<Message>(BuildReply);
}
Template<Message> ResultTemplate() {
    return Template<Message>(BuildResult);
}

const std::vector<std::string>& StickerStates() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The names come from the table BuildResult uses, in the same order.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const StickerMotion& s : kStickerMotions) out.emplace_back(s.state);
        return out;
    }();
    return names;
}

MessagerController& BuildChat(GameObject& screen, float bottom, float top) {
    Scene& scene = screen.GetScene();
    GameObject& chat = Node(scene, "Chat", screen);
    chat.GetRectTransform()->Stretch({0, bottom}, {0, top});
    chat.AddComponent<RectMask2D>();
    // Catches drags and the wheel between bubbles.
    Image* hit = chat.AddComponent<Image>();
    hit->SetColor(Color::Clear());
    ScrollRect* scroll = chat.AddComponent<ScrollRect>();
    scroll->SetScrollSensitivity(90);

    GameObject& content = Node(scene, "Content", chat);
    RectTransform& rt = *content.GetRectTransform();
    // The content hangs from the top edge at full width. With the pivot at its top, added height
    // extends it downwards.
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 0});
    auto* list = content.AddComponent<VerticalLayoutGroup>();
    list->SetPadding({kChatPadding, kChatPadding, kChatPadding, kChatPadding});
    list->SetSpacing(kSpacing);
    // Bubbles gather at the bottom of any spare height, so a short conversation sits just above
    // the reply line instead of at the top of the screen.
    list->SetChildAlignment(TextAnchor::LowerCenter);
    list->SetChildControlWidth(true);
    list->SetChildControlHeight(true);
    list->SetChildForceExpandWidth(true);
    list->SetChildForceExpandHeight(false);
    content.AddComponent<FillViewportHeight>();
    content.AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(&rt);

    GameObject& typing = BuildTyping(scene, content, "Typing", false);
    GameObject& playerTyping = BuildTyping(scene, content, "PlayerTyping", true);
    GameObject& effect = BuildResultEffect(scene, chat);
    // Behind the bubbles: the sparkles burst out from under the sticker.
    effect.GetTransform().SetSiblingIndex(0);

    MessagerController* controller = chat.AddComponent<MessagerController>();
    controller->_answerTemplate = AnswerTemplate();
    controller->_answerPictureTemplate = AnswerPictureTemplate();
    controller->_replyTemplate = ReplyTemplate();
    controller->_finalMessage = ResultTemplate();
    // Answers and replies go into one list; the side they appear on comes from each row's own
    // alignment, so both pivots are the same content node.
    controller->_answerPivot = &rt;
    controller->_replyPivot = &rt;
    controller->_transform = &rt;
    controller->_scroll = scroll;
    controller->_typing = &typing;
    controller->_playerTyping = &playerTyping;
    controller->_vfxSForResult.emplace_back(&effect);
    controller->_delayBeforeAnswer = kChatDelayBeforeAnswer;
    controller->_delayBeforeMessage = kChatDelayBeforeMessage;
    controller->_timeForTypingAnim = kChatTypingTime;
    return *controller;
}

}  // namespace App
