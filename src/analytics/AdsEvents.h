#pragma once
// AdsEvents: a scene component without behaviour of its own; it encloses
// ReportEvents, a second reporter of the same events as EventsManager that
// logs nothing. Kept for an ad integration: nothing in the game calls it.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "src/analytics/EventsManager.h"

class AdsEvents : public Engine::Component {
public:
    class ReportEvents {
    public:
        using AdsType = TAVU::Analytics::EventsManager::AdsType;
        using Available = TAVU::Analytics::EventsManager::Available;

        static ReportEvents* Instance();

        void SendLevelStart(int level_number, const std::string& level_name, int level_count,
                            int level_loop, bool level_random = false,
                            const std::string& level_diff = "standart");
        void SendLevelFinish(int level_number, const std::string& level_name, int level_count,
                             int level_loop, const std::string& level_result, int time,
                             int progress, bool level_random = false,
                             const std::string& level_diff = "standart");
        void SendAdsAvaliable(const std::string& ad_type, const std::string& placement,
                              const std::string& available, bool connection);
        void SendAdsStart(const std::string& ad_type, const std::string& placement, bool connection,
                          const std::string& result = "start");
        void SendAdsWatch(const std::string& ad_type, const std::string& placement, bool connection,
                          const std::string& result = "watched");

    private:
        static inline std::unique_ptr<ReportEvents> instance;
    };
};
