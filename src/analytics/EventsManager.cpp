/*
 * Turns level and ad facts into ordered key and value lists and passes them to the reporting
 * client. The Send methods build a list with one of the static Params builders and hand it to
 * Report, which queues the event and then asks for immediate sending. Level events are also
 * written to the log before they are reported. The builders and Report use no instance state, so
 * other code can call them without the singleton.
 */
#include "src/analytics/EventsManager.h"

#include "engine/core/Log.h"

namespace TAVU::Analytics {

// The first call creates the object and later calls return the same one. The static unique_ptr
// keeps ownership, so callers must not delete the result.
EventsManager* EventsManager::Instance() {
    if (!instance) instance = std::make_unique<EventsManager>();
    return instance.get();
}

EventParams EventsManager::LevelStartParams(int level_number, const std::string& level_name,
                                            int level_count, int level_loop, bool level_random,
                                            const std::string& level_diff) {
    // The entries keep this order in the list and in the log line, and it differs from the
    // parameter order: level_diff comes before level_loop and level_random.
    return {{"level_number", level_number}, {"level_name", level_name},
            {"level_count", level_count},   {"level_diff", level_diff},
            {"level_loop", level_loop},     {"level_random", level_random}};
}

EventParams EventsManager::LevelFinishParams(int level_number, const std::string& level_name,
                                             int level_count, int level_loop,
                                             const std::string& level_result, int time,
                                             int progress, bool level_random,
                                             const std::string& level_diff) {
    // A finish event starts with the same six entries as a start event, so a key added to
    // LevelStartParams appears in both. The three results follow at the end.
    EventParams params = LevelStartParams(level_number, level_name, level_count, level_loop,
                                          level_random, level_diff);
    params.emplace_back("result", level_result);
    params.emplace_back("time", time);
    params.emplace_back("progress", progress);
    return params;
}

EventParams EventsManager::AdsParams(const std::string& ad_type, const std::string& placement,
                                     const std::string& result, bool connection) {
    // The connection flag is stored as a bool, not as text, and goes last although the Send
    // methods take it earlier.
    return {{"ad_type", ad_type},
            {"placement", placement},
            {"result", result},
            {"connection", connection}};
}

void EventsManager::Report(const std::string& name, const EventParams& params) {
    IAnalyticsReportingClient& client = AnalyticsServices::Reporting();
    // The event has to be handed over before SendEventsNow, otherwise that request would not cover
    // it.
    client.ReportEvent(name, params);
    client.SendEventsNow();
}

void EventsManager::SendLevelStart(int level_number, const std::string& level_name, int level_count,
                                   int level_loop, bool level_random,
                                   const std::string& level_diff) {
    const EventParams params = LevelStartParams(level_number, level_name, level_count, level_loop,
                                                level_random, level_diff);
    DebugLogEventsData(params);
    Report("level_start", params);
}

void EventsManager::SendLevelFinish(int level_number, const std::string& level_name,
                                    int level_count, int level_loop,
                                    const std::string& level_result, int time, int progress,
                                    bool level_random, const std::string& level_diff) {
    const EventParams params =
        LevelFinishParams(level_number, level_name, level_count, level_loop, level_result, time,
                          progress, level_random, level_diff);
    DebugLogEventsData(params);
    Report("level_finish", params);
}

void EventsManager::SendAdsAvaliable(const std::string& ad_type, const std::string& placement,
                                     const std::string& available, bool connection) {
    // The availability text goes out under the key "result", the same key that holds "start" or
    // "watched" in the other ad events.
    Report("video_ads_available", AdsParams(ad_type, placement, available, connection));
}

void EventsManager::SendAdsStart(const std::string& ad_type, const std::string& placement,
                                 bool connection, const std::string& result) {
    // AdsParams takes the result before the connection flag, the reverse of this method's own
    // order.
    Report("video_ads_started", AdsParams(ad_type, placement, result, connection));
}

void EventsManager::SendAdsWatch(const std::string& ad_type, const std::string& placement,
                                 bool connection, const std::string& result) {
    Report("video_ads_watch", AdsParams(ad_type, placement, result, connection));
}

void EventsManager::DebugLogEventsData(const EventParams& eventData) {
    std::string text;
    for (const auto& [key, value] : eventData) {
        text += ' ';
        text += key;
        // The stored type picks the format: integers as decimals, booleans as True or False, and
        // anything else must be a string, since std::get throws on another type. Key and value are
        // joined without a separator, so level_number 3 followed by level_random false reads "
        // level_number3 level_randomFalse".
        if (const auto* i = std::get_if<std::int32_t>(&value))
            text += std::to_string(*i);
        else if (const auto* b = std::get_if<bool>(&value))
            text += *b ? "True" : "False";
        else
            text += std::get<std::string>(value);
    }
    Engine::Log::Info("SendEvent: " + text);
}

}  // namespace TAVU::Analytics
