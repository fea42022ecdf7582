/*
 * Shows a typing label by polling the chat controller from one endless routine, started once in
 * Start. Each round of Watch hides the group, waits for typing to begin, fades in while the dots
 * count, then fades out and starts over.
 */
#include "src/messenger/TypingNote.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Utf16.h"
#include "engine/scene/Authored.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/content/LevelsData.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"

void TypingNote::Start() {
    StartRoutine(Watch());
}

Engine::Routine TypingNote::Watch() {
    using Engine::CanvasGroup;
    using Engine::Text;
    using Engine::Time;
    constexpr float kFade = 0.25f;
    constexpr float kDotTime = 0.4f;
    // No controller counts as not typing.
    auto typing = [] {
        const MessagerController* chat = MessagerController::Instance();
        return chat && chat->EnemyTyping;
    };
    for (;;) {
        if (CanvasGroup* g = Engine::Authored(group, *this, "group")) g->SetAlpha(0);
        co_await Engine::WaitUntil(typing);
        // The name is read once per round, so a contact changed during typing shows only in the
        // next one.
        const LevelsData* contact = TAVU::PlayerStats::PlayerStatistics::CurLevels();
        const std::u16string name = contact && !contact->nickName.empty()
                                        ? Engine::ToUpper(contact->nickName) + u" is typing"
                                        : u"typing";
        // Fades in while the dots count, and out once the answer is there.
        float alpha = 0;
        // Dots run 1, 2, 3 and back to 1, since 3 % 3 + 1 is 1. The inner loop tests typing each
        // frame too, so the count stops without waiting out kDotTime.
        for (int dots = 1; typing(); dots = dots % 3 + 1) {
            if (Text* text = Engine::Authored(label, *this, "label"))
                text->SetText(name + std::u16string(dots, u'.'));
            for (float t = 0; t < kDotTime && typing(); t += Time::DeltaTime()) {
                alpha = std::min(1.0f, alpha + Time::DeltaTime() / kFade);
                if (CanvasGroup* g = Engine::Authored(group, *this, "group")) g->SetAlpha(alpha);
                co_await Engine::NextFrame();
            }
        }
        // Starts from the alpha reached, so 0.1 s of typing fades out from about 0.4. The last
        // step to 0 is left to the top of the outer loop.
        for (; alpha > 0; alpha -= Time::DeltaTime() / kFade) {
            if (CanvasGroup* g = Engine::Authored(group, *this, "group"))
                g->SetAlpha(std::max(0.0f, alpha));
            co_await Engine::NextFrame();
        }
    }
}

std::vector<std::string> TypingNote::UnwiredParts() const {
    return Engine::Unwired({{"label", label}, {"group", group}});
}
