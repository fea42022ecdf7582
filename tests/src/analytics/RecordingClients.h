#pragma once
// Analytics clients for tests: they record what was reported, in order,
// and are installed for the life of the recorder.

#include <string>
#include <vector>

#include "src/analytics/AnalyticsClients.h"

namespace AnalyticsTesting {

using TAVU::Analytics::EventParams;
using TAVU::Analytics::TextParams;

class RecordingClients final : public TAVU::Analytics::IAnalyticsReportingClient,
                               public TAVU::Analytics::IAttributionClient {
public:
    struct Entry {
        std::string service;  // "analytics", "attribution", or "flush"
        std::string name;
        EventParams params;
        TextParams text;
    };

    RecordingClients() {
        TAVU::Analytics::AnalyticsServices::SetReporting(this);
        TAVU::Analytics::AnalyticsServices::SetAttribution(this);
    }
    ~RecordingClients() override { TAVU::Analytics::AnalyticsServices::Reset(); }
    RecordingClients(const RecordingClients&) = delete;
    RecordingClients& operator=(const RecordingClients&) = delete;

    void ReportEvent(const std::string& name, const EventParams& params) override {
        entries.push_back({"analytics", name, params, {}});
    }
    void SendEventsNow() override { entries.push_back({"flush", "", {}, {}}); }
    void SendEvent(const std::string& name, const TextParams& params) override {
        entries.push_back({"attribution", name, {}, params});
    }

    // The reported events (not the flushes) of one name.
    std::vector<Entry> Named(const std::string& name) const {
        std::vector<Entry> out;
        for (const Entry& e : entries) {
            if (e.service != "flush" && e.name == name) out.push_back(e);
        }
        return out;
    }

    std::vector<Entry> entries;
};

}  // namespace AnalyticsTesting
