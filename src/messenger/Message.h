#pragma once
// Message: one chat bubble (a contact's line or picture, the player's reply,
// or the closing sticker). Set up once right after cloning: it wraps its
// text, shows its picture, lays emoji images over the emoji links of the
// text, switches its read checkmark after a delay and shows the avatar.
// Which parts a bubble needs depends on its kind (UnwiredParts lists them);
// a part its kind does without only skips the step that uses it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/storage/AssetStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/messenger/ChatHistory.h"

class ResultMessageData;

class Message : public Engine::Component {
public:
    // Authored on the template.
    ChatBubble::Kind kind = ChatBubble::Kind::Answer;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::GameObject> IconHolder;
    Engine::Ref<Engine::Animator> _emojiHolder;
    Engine::Ref<Engine::GameObject> _messageHolder;
    int AutoNextLineCharsCount = 0;
    // How far past AutoNextLineCharsCount a line may grow to keep a short
    // last word or an emoji company (the label's width must allow it).
    static constexpr int kShortPieceSlack = 3;
    Engine::Ref<Engine::Image> seenCheckmark;
    const Engine::Sprite* seenStage1 = nullptr;
    const Engine::Sprite* seenStage2 = nullptr;
    float seenTime = 0;
    Engine::Template<Engine::Image> SmileTemplate;
    Engine::Ref<Engine::Image> _avatar;

    // A text, picture or reply bubble.
    void SetUp(std::u16string_view text, const Engine::Sprite* icon = nullptr,
               const std::vector<const Engine::Sprite*>* smilesPool = nullptr,
               const Engine::Sprite* avatar = nullptr);
    // The sticker bubble.
    void SetUp(const ResultMessageData& resultMessage);
    // One image per emoji link of the label's text whose id indexes the
    // pool, laid over the link's first character, which it hides.
    void MakeSmiles(const std::vector<const Engine::Sprite*>* smilesPool);
    // Centres picture on a character's box, a square as tall as its line.
    static void CoverCharacter(Engine::Image& picture, const Engine::CharacterBox& box);
    Engine::Routine DoSeen(float delay);
    // Shows the read checkmark at once (a bubble brought back from the
    // history). Called before SetUp, no read tick is scheduled at all: a
    // restored chat of a thousand bubbles wakes nothing later.
    void MarkSeen();

    // The parts its kind needs that are not set: every kind its label; a
    // contact's bubble its avatar; a text bubble (the contact's or the
    // player's) the emoji template; a picture its icon and holder; the
    // player's the read checkmark and both its pictures; the sticker its
    // animator.
    std::vector<std::string> UnwiredParts() const override;

    // The length of the text with every "<...>" run removed.
    static int VisibleLength(std::u16string_view text);

private:
    bool _seen = false;
    Engine::RoutineHandle _seenTick;
};
