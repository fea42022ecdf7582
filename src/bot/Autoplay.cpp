/*
 * Runs the scene with the bot until enough conversations are finished, nothing advances any more
 * or a quit signal arrives. Each turn of RunAutoplay's loop plays one frame through StepWithBot,
 * logs newly broken invariants if checks are wanted, writes out the finished conversations and
 * only then tests for being stuck. Asking for zero conversations returns 0 without playing a
 * frame.
 */
#include "src/bot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Utf16.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "src/bot/Invariants.h"

namespace Bot {

void StepWithBot(Engine::Scene& scene, PlayerBot& bot) {
    bot.BeforeFrame();
    scene.Frame(0);
    // What is fed from here on belongs to the next frame.
    Engine::Input::BeginFrame();
    bot.AfterFrame();
}

std::string RecordJson(const ConversationRecord& record) {
    // The ordered variant writes keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json line;
    line["conversation"] = record.conversation;
    line["levelToShow"] = record.levelToShow;
    line["messages"] = record.messages;
    nlohmann::ordered_json replies = nlohmann::ordered_json::array();
    for (const std::u16string& reply : record.replies)
        replies.push_back(Engine::Utf16ToUtf8(reply));
    line["replies"] = std::move(replies);
    // Rounded to milliseconds: 12.34567 is written as 12.346.
    line["gameSeconds"] = std::round(record.gameSeconds * 1000) / 1000;
    line["moves"] = record.moves;
    line["wrongMoves"] = record.wrongMoves;
    line["taps"] = record.taps;
    line["surprises"] = record.surprises;
    line["stars"] = record.stars;
    line["coins"] = record.coins;
    line["hints"] = record.hints;
    // A negative count means the objects were not counted, and the key is left out.
    if (record.sceneObjects >= 0) line["objects"] = record.sceneObjects;
    return line.dump();
}

namespace {
int CountObjects(const Engine::GameObject& object) {
    int n = 1;
    for (const auto& child : object.Children()) n += CountObjects(*child);
    return n;
}
int CountObjects(const Engine::Scene& scene) {
    int n = 0;
    for (const auto& root : scene.Roots()) n += CountObjects(*root);
    return n;
}
}  // namespace

int RunAutoplay(Engine::Scene& scene, const AutoplaySettings& settings, std::ostream& out,
                std::ostream& err) {
    PlayerBot bot(scene, settings.bot);
    const bool checkInvariants = InvariantChecksWanted();
    std::vector<std::string> lastBreaks;
    int done = 0;
    while (done < settings.conversations) {
        // SIGINT or SIGTERM: stop here; the caller quits as cleanly as ever.
        if (const int signal = Engine::QuitSignal()) return 128 + signal;
        StepWithBot(scene, bot);
        if (checkInvariants) {
            // A break that lasts is reported once, when it starts.
            std::vector<std::string> breaks = CheckInvariants(scene);
            for (const std::string& b : breaks) {
                if (std::find(lastBreaks.begin(), lastBreaks.end(), b) == lastBreaks.end())
                    Engine::Log::Error("invariant broken: " + b + " (at " + bot.Where() + ")");
            }
            // Only the previous frame is remembered, and breaks are compared by their text: one
            // that goes away and returns is logged again.
            lastBreaks = std::move(breaks);
        }
        for (ConversationRecord& record : bot.TakeFinished()) {
            // Several conversations can finish in one frame; those beyond the number asked for are
            // dropped.
            if (done == settings.conversations) break;
            record.sceneObjects = CountObjects(scene);
            out << RecordJson(record) << '\n';
            out.flush();
            ++done;
        }
        // The first condition keeps a run that has just written its last record from being
        // reported as stuck.
        if (done < settings.conversations && bot.SecondsSinceAdvance() >= settings.stuckSeconds) {
            err << "wordchat: autoplay is stuck: nothing advanced for " << settings.stuckSeconds
                << " game seconds at " << bot.Where() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace Bot
