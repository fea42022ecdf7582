/*
 * Compares pieces of game state that should agree and describes each disagreement in words.
 * CheckInvariants runs three independent checks that append to one list and change nothing in the
 * scene. The count and reply checks stay silent when the objects they need are absent, while the
 * tile check runs even without a builder, and then no tile can count as being in the pool.
 */
#include "src/bot/Invariants.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/LevelBuilder.h"
#include "src/content/LevelsData.h"
#include "src/game/LevelController.h"
#include "src/interaction/DragAndDrop.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace Bot {

namespace {

std::string Utf8(std::u16string_view text) {
    return Engine::Utf16ToUtf8(std::u16string(text));
}

void CheckFilledCount(std::vector<std::string>& breaks) {
    const LevelController* controller = LevelController::Instance();
    if (!controller) return;
    int holding = 0;
    for (const Engine::Ref<Cell>& ref : controller->cells) {
        if (const Cell* cell = ref.Get(); cell && cell->HoldedLetter()) ++holding;
    }
    if (holding != controller->filledCells) {
        breaks.push_back("the level controller counts " + std::to_string(controller->filledCells) +
                         " filled cells, " + std::to_string(holding) + " hold a tile");
    }
}

// A node counts as under itself. This only words the report; the pool test in CheckTiles asks for
// a direct child.
bool Under(const Engine::Transform* node, const Engine::Transform* ancestor) {
    for (; node; node = node->Parent()) {
        if (node == ancestor) return true;
    }
    return false;
}

void CheckTiles(const Engine::Scene& scene, std::vector<std::string>& breaks) {
    const LevelBuilder* builder = LevelBuilder::Instance();
    const Engine::Transform* pool = builder ? builder->linePool.Get() : nullptr;
    const std::vector<Cell*> cells = scene.FindObjectsOfType<Cell>();
    for (ControlableLetter* tile : scene.FindObjectsOfType<ControlableLetter>()) {
        const DragAndDrop* drag = tile->GetComponent<DragAndDrop>();
        const bool lifted = drag && drag->IsLifted();
        int holders = 0;
        // Ask every cell, not just the tile's own, so that a tile held by two cells shows up.
        for (const Cell* cell : cells) holders += cell->HoldedLetter() == tile ? 1 : 0;
        const Cell* own = tile->Cell.Get();
        // The link must hold both ways. If a cell holds the tile but the tile's own Cell is empty,
        // neither inCell nor inPool is true and it is reported as being in 0 places.
        const bool inCell = own && own->HoldedLetter() == tile && holders == 1;
        const bool inPool = !own && holders == 0 && pool && tile->GetTransform().Parent() == pool;
        // Lifted comes first: a cell lets its tile go only when it lands elsewhere.
        const int places = lifted ? 1 : (inCell ? 1 : 0) + (inPool ? 1 : 0);
        // A lifted tile is given one place whatever the cells say, so more than one holder has to
        // be tested separately.
        if (places != 1 || holders > 1) {
            breaks.push_back(
                "tile '" + Utf8(std::u16string(1, tile->CorrespondingLetter())) + "' (" +
                tile->GetGameObject().Name() + ") is in " + std::to_string(places) +
                " places: lifted " + (lifted ? "yes" : "no") + ", held by " +
                std::to_string(holders) + " cells, its cell " +
                (own ? (own->HoldedLetter() == tile ? "holds it" : "holds another") : "none") +
                ", under the pool " + (pool && Under(&tile->GetTransform(), pool) ? "yes" : "no"));
        }
    }
}

// The reply line's text with each emoji link counted as the '~' it shows.
std::u16string WithoutLinks(const std::u16string& text) {
    static const std::u16string open = u"<link=";
    static const std::u16string close = u"</link>";
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        // "a<link=1>x</link>b" becomes "a~b", which keeps the length comparable with the reply's.
        // A link with no closing tag is copied as it stands.
        if (text.compare(i, open.size(), open) == 0) {
            const std::size_t end = text.find(close, i);
            if (end != std::u16string::npos) {
                out += u'~';
                i = end + close.size();
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

void CheckReplyLine(std::vector<std::string>& breaks) {
    const LevelBuilder* builder = LevelBuilder::Instance();
    const LevelsData* conversation = PlayerStatistics::CurLevels();
    if (!builder || !conversation) return;
    const std::u16string shown = WithoutLinks(builder->TextField());
    if (shown.empty()) return;
    const LevelsData::Message* message = conversation->GetMessage(PlayerStatistics::Level());
    // Without a current message the reply is empty, so any text still shown is reported.
    std::u16string reply = message ? message->FinalMessage() : std::u16string();
    // A '+' in the stored reply is compared as a space.
    for (char16_t& c : reply) {
        if (c == u'+') c = u' ';
    }
    // The lengths must match before characters are compared by index. For the reply "HI YOU", "H_
    // Y__" fits, while "HA Y__" fails at the second character.
    bool fits = shown.size() == reply.size();
    for (std::size_t i = 0; fits && i < shown.size(); ++i)
        fits = shown[i] == reply[i] || shown[i] == u'_';
    if (!fits) {
        breaks.push_back("the reply line shows '" + Utf8(shown) + "', not a reveal of '" +
                         Utf8(reply) + "' (" + conversation->Id() + " message " +
                         std::to_string(PlayerStatistics::Level()) + ")");
    }
}

}  // namespace

std::vector<std::string> CheckInvariants(const Engine::Scene& scene) {
    std::vector<std::string> breaks;
    CheckFilledCount(breaks);
    CheckTiles(scene, breaks);
    CheckReplyLine(breaks);
    return breaks;
}

bool InvariantChecksWanted() {
    const char* value = std::getenv("WORDCHAT_CHECK_INVARIANTS");
    // The null test comes first because getenv gives null for an unset variable. Any text but "0"
    // turns the checks on, even "no".
    return value && *value && std::string_view(value) != "0";
}

}  // namespace Bot
