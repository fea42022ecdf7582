#pragma once
// EventsManager: builds the level and ad events and reports them to the
// analytics-reporting client, logging the level events ("SendEvent: ...").
// A lazily created singleton for the whole process.

#include <memory>
#include <string>

#include "src/analytics/AnalyticsClients.h"

namespace TAVU::Analytics {

class EventsManager {
public:
    struct AdsType {
        static constexpr const char* inter = "interstitial";
        static constexpr const char* rewarded = "rewarded";
    };
    struct Available {
        static constexpr const char* success = "success";
        static constexpr const char* not_available = "not_available";
    };

    static EventsManager* Instance();

    void SendLevelStart(int level_number, const std::string& level_name, int level_count,
                        int level_loop, bool level_random = false,
                        const std::string& level_diff = "standart");
    void SendLevelFinish(int level_number, const std::string& level_name, int level_count,
                         int level_loop, const std::string& level_result, int time, int progress,
                         bool level_random = false, const std::string& level_diff = "standart");
    void SendAdsAvaliable(const std::string& ad_type, const std::string& placement,
                          const std::string& available, bool connection);
    void SendAdsStart(const std::string& ad_type, const std::string& placement, bool connection,
                      const std::string& result = "start");
    void SendAdsWatch(const std::string& ad_type, const std::string& placement, bool connection,
                      const std::string& result = "watched");
    // One info line: "SendEvent: " and " KEYVALUE" for each entry.
    void DebugLogEventsData(const EventParams& eventData);

    // The maps of the events, in their key order (shared with the silent
    // reporter of AdsEvents).
    static EventParams LevelStartParams(int level_number, const std::string& level_name,
                                        int level_count, int level_loop, bool level_random,
                                        const std::string& level_diff);
    static EventParams LevelFinishParams(int level_number, const std::string& level_name,
                                         int level_count, int level_loop,
                                         const std::string& level_result, int time, int progress,
                                         bool level_random, const std::string& level_diff);
    static EventParams AdsParams(const std::string& ad_type, const std::string& placement,
                                 const std::string& result, bool connection);
    // Reports the event and asks the client to send at once.
    static void Report(const std::string& name, const EventParams& params);

private:
    static inline std::unique_ptr<EventsManager> instance;
};

}  // namespace TAVU::Analytics
