/*
 * Fills a cloned chat bubble in one pass: the text is wrapped and put on the label, then the
 * picture, the read checkmark, the emoji images and the avatar follow. The emoji step reads links
 * and character boxes back from the label, so it comes after the label has its text. The checkmark
 * is driven by _seen and _seenTick, which SetUp, DoSeen and MarkSeen share. A bubble that should
 * appear already read gets MarkSeen before SetUp.
 */
#include "src/messenger/Message.h"

#include <charconv>
#include <utility>

#include "engine/core/Utf16.h"
#include "engine/scene/Authored.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Transform.h"
#include "src/content/ResultMessageData.h"
#include "src/messenger/StringUtility.h"

namespace {

// The whole id as a decimal integer (an optional minus sign, then digits).
bool ParseIndex(std::string_view id, long long& value) {
    // Text after the digits, as in "12a", leaves ptr short of end and fails, and so does a number
    // too large for long long.
    if (id.empty()) return false;
    const char* end = id.data() + id.size();
    auto [ptr, ec] = std::from_chars(id.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

int Message::VisibleLength(std::u16string_view text) {
    int length = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A '<' with no '>' after it is ordinary text and is counted. So "<b>Hi</b>!" has length
        // 3, and "a<b" also has length 3.
        if (text[i] == u'<') {
            const std::size_t close = text.find(u'>', i + 1);
            if (close != std::u16string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        ++length;
        ++i;
    }
    return length;
}

void Message::SetUp(std::u16string_view text, const Engine::Sprite* icon,
                    const std::vector<const Engine::Sprite*>* smilesPool,
                    const Engine::Sprite* avatar) {
    std::u16string shown(text);
    // The decision reads what the player sees; the wrap works on the tags too.
    if (VisibleLength(shown) > AutoNextLineCharsCount) {
        static const std::vector<char16_t> kSpaceOnly{u' '};
        shown = StringUtility::WordWrap(shown, AutoNextLineCharsCount, &kSpaceOnly);
        // No emoji or short word alone on the last line if the line before can take it.
        shown = StringUtility::KeepShortLastPiece(shown, AutoNextLineCharsCount, kShortPieceSlack);
    }
    Engine::Text* label = _text.Get();
    // This must come before MakeSmiles below, which looks for links in the label's text and not in
    // the text passed in.
    if (label) label->SetText(std::u16string_view(shown));
    if (Engine::GameObject* holder = IconHolder.Get()) holder->SetActive(icon != nullptr);
    if (Engine::Image* image = Icon.Get()) image->SetSprite(icon);
    if (Engine::Image* seen = seenCheckmark.Get()) {
        // After an earlier MarkSeen the bubble starts with the second picture and no routine.
        // Otherwise the handle is kept so that MarkSeen can cut the wait short.
        if (_seen) {
            seen->SetSprite(seenStage2);
        } else {
            seen->SetSprite(seenStage1);
            _seenTick = StartRoutine(DoSeen(seenTime));
        }
    }
    if (SmileTemplate && label && !label->GetText().empty()) MakeSmiles(smilesPool);
    if (Engine::Image* image = _avatar.Get()) {
        image->SetSprite(avatar);
        // No picture shows nothing (not a blank square).
        image->SetEnabled(avatar != nullptr);
    }
}

void Message::SetUp(const ResultMessageData& resultMessage) {
    // With an empty winMessage the label keeps the text it was cloned with.
    if (!resultMessage.winMessage.empty()) {
        if (Engine::Text* label = _text.Get())
            label->SetText(std::u16string_view(resultMessage.winMessage));
    }
    if (Engine::Animator* sticker = _emojiHolder.Get())
        sticker->Play(StickerName(resultMessage.stiker));
}

void Message::MakeSmiles(const std::vector<const Engine::Sprite*>* smilesPool) {
    Engine::Text* label = _text.Get();
    // Links are known from the markup alone; only a text with links needs
    // its characters laid out now.
    if (!label || label->LinkCount() == 0) return;
    // The character boxes read in the loop come from the label's layout, so pending layout is
    // finished first.
    Engine::Canvas::ForceUpdateCanvases();
    std::vector<int> covered;
    for (int link = 0; link < label->LinkCount(); ++link) {
        long long index = -1;
        // A link that doesn't index the pool is skipped and its character stays visible. With a
        // pool of 5, "4" gets a picture, while "5", "-1" and "x" don't, and without a pool none
        // does.
        if (!ParseIndex(label->LinkIdUtf8(link), index) || !smilesPool) continue;
        if (index < 0 || index >= static_cast<long long>(smilesPool->size())) continue;
        Engine::Image* smile = SmileTemplate.Instantiate(&label->GetGameObject());
        if (!smile) continue;
        smile->SetSprite((*smilesPool)[static_cast<std::size_t>(index)]);
        CoverCharacter(*smile, label->CharacterCorners(label->LinkFirstCharacter(link)));
        // Recorded only once a picture lies over the link, so no character is hidden without a
        // replacement.
        covered.push_back(link);
    }
    // The placeholder under a picture is not drawn (its strokes would show
    // beside the emoji).
    label->SetHiddenLinks(std::move(covered));
}

void Message::CoverCharacter(Engine::Image& picture, const Engine::CharacterBox& box) {
    Engine::Transform& t = picture.GetTransform();
    const Engine::Vec2 centre = box.Center();
    t.SetLocalPosition({centre.x, centre.y, t.LocalPosition().z});
    // As tall as the line, square.
    const float side = box.topRight.y - box.bottomLeft.y;
    // A box from y 10 to y 34 gives a 24 by 24 picture. A box without height leaves the size from
    // the template, so the picture doesn't collapse to nothing.
    if (Engine::RectTransform* rt = picture.GetGameObject().GetRectTransform(); rt && side > 0)
        rt->SetSizeDelta({side, side});
}

Engine::Routine Message::DoSeen(float delay) {
    co_await Engine::WaitSeconds(delay);
    if (Engine::Image* seen = seenCheckmark.Get()) seen->SetSprite(seenStage2);
    // The wait is over, so a later MarkSeen finds no handle and has no routine to stop.
    _seenTick = {};
}

void Message::MarkSeen() {
    _seen = true;
    // The handle is emptied as it is handed over, so a second call stops nothing and only sets the
    // same picture again.
    if (_seenTick.IsValid()) StopRoutine(std::exchange(_seenTick, {}));
    if (Engine::Image* seen = seenCheckmark.Get()) seen->SetSprite(seenStage2);
}

std::vector<std::string> Message::UnwiredParts() const {
    using Kind = ChatBubble::Kind;
    // The label is checked for every kind, and the case for the kind adds its own missing parts to
    // this list.
    std::vector<std::string> parts = Engine::Unwired({{"_text", _text}});
    switch (kind) {
        case Kind::Answer:
            return Engine::Unwired(std::move(parts),
                                   {{"_avatar", _avatar}, {"SmileTemplate", SmileTemplate}});
        case Kind::Picture:
            return Engine::Unwired(
                std::move(parts),
                {{"_avatar", _avatar}, {"IconHolder", IconHolder}, {"Icon", Icon}});
        case Kind::Reply:
            return Engine::Unwired(std::move(parts), {{"SmileTemplate", SmileTemplate},
                                                      {"seenCheckmark", seenCheckmark},
                                                      {"seenStage1", seenStage1},
                                                      {"seenStage2", seenStage2}});
        case Kind::Sticker:
            return Engine::Unwired(std::move(parts), {{"_emojiHolder", _emojiHolder}});
    }
    return parts;
}
