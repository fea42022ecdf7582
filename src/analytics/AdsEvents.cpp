/*
 * Forwards level and video-ad events to EventsManager, which both builds the parameter list and
 * reports it under the fixed event name given here. The methods read no members, so the one shared
 * object carries nothing from call to call. The three ad events use the same parameter builder and
 * differ in the event name and in what they pass as its third argument.
 */
#include "src/analytics/AdsEvents.h"

using TAVU::Analytics::EventsManager;

// Made on the first call and owned by the static pointer, so callers must not delete what they
// get.
AdsEvents::ReportEvents* AdsEvents::ReportEvents::Instance() {
    if (!instance) instance = std::make_unique<ReportEvents>();
    return instance.get();
}

void AdsEvents::ReportEvents::SendLevelStart(int level_number, const std::string& level_name,
                                             int level_count, int level_loop, bool level_random,
                                             const std::string& level_diff) {
    EventsManager::Report("level_start",
                          EventsManager::LevelStartParams(level_number, level_name, level_count,
                                                          level_loop, level_random, level_diff));
}

void AdsEvents::ReportEvents::SendLevelFinish(int level_number, const std::string& level_name,
                                              int level_count, int level_loop,
                                              const std::string& level_result, int time,
                                              int progress, bool level_random,
                                              const std::string& level_diff) {
    // Arguments go by position, and time and progress are both int: swapping them would still
    // compile.
    EventsManager::Report(
        "level_finish",
        EventsManager::LevelFinishParams(level_number, level_name, level_count, level_loop,
                                         level_result, time, progress, level_random, level_diff));
}

void AdsEvents::ReportEvents::SendAdsAvaliable(const std::string& ad_type,
                                               const std::string& placement,
                                               const std::string& available, bool connection) {
    // The availability text takes the place that the result has in the other two ad events.
    EventsManager::Report("video_ads_available",
                          EventsManager::AdsParams(ad_type, placement, available, connection));
}

void AdsEvents::ReportEvents::SendAdsStart(const std::string& ad_type, const std::string& placement,
                                           bool connection, const std::string& result) {
    // result is last in this method because it has a default value; the builder takes it before
    // connection.
    EventsManager::Report("video_ads_started",
                          EventsManager::AdsParams(ad_type, placement, result, connection));
}

void AdsEvents::ReportEvents::SendAdsWatch(const std::string& ad_type, const std::string& placement,
                                           bool connection, const std::string& result) {
    EventsManager::Report("video_ads_watch",
                          EventsManager::AdsParams(ad_type, placement, result, connection));
}
