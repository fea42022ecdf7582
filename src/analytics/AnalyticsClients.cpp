/*
 * Turns events into JSON lines appended to a file and keeps the process-wide choice of clients
 * that receive them. AnalyticsServices reads that choice from one shared state, which starts out
 * with clients that do nothing, so callers get a reference and need no null test. With the
 * embedded sink, a single object serves as both clients, so analytics and attribution events share
 * one file in call order.
 */
#include "src/analytics/AnalyticsClients.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace TAVU::Analytics {

namespace {

// Keeps the type of the value: the integer 1 is written as 1, true as true. A further alternative
// in ParamValue needs its own test here, or std::get throws on it.
nlohmann::ordered_json ToJson(const ParamValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    return std::get<std::string>(value);
}

// Indent -1 writes no line breaks and those inside texts are escaped, so an event cannot spread
// over two lines.
std::string Line(const char* service, const std::string& name, nlohmann::ordered_json params) {
    // Keys in the order of the file format.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = service;
    line["event"] = name;
    line["params"] = std::move(params);
    // Invalid UTF-8 in a text becomes U+FFFD rather than failing the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class DroppingReporting final : public IAnalyticsReportingClient {
public:
    void ReportEvent(const std::string&, const EventParams&) override {}
    void SendEventsNow() override {}
};

class DroppingAttribution final : public IAttributionClient {
public:
    void SendEvent(const std::string&, const TextParams&) override {}
};

struct ServicesState {
    DroppingReporting droppingReporting;
    DroppingAttribution droppingAttribution;
    std::unique_ptr<JsonlEventSink> sink;
    // Neither client pointer owns its target or is ever null: it points to a dropping member, to
    // the sink above or to a caller's client.
    IAnalyticsReportingClient* reporting = &droppingReporting;
    IAttributionClient* attribution = &droppingAttribution;
    std::unique_ptr<ISocialSdk> social = std::make_unique<DesktopSocialSdk>();
};

ServicesState& State() {
    static ServicesState state;
    return state;
}

}  // namespace

bool JsonlEventSink::Open(const std::string& path) {
    std::string error;
    if (_file.Open(path, error)) return true;
    Engine::Log::Warning("cannot open the analytics file " + path + " (" + error +
                         "); events of this run are not recorded");
    _failed = true;
    return false;
}

std::string JsonlEventSink::AnalyticsLine(const std::string& name, const EventParams& params) {
    // An array of pairs keeps the order and also a key that occurs twice, such as
    // [["n",1],["n",2]].
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params)
        list.push_back(nlohmann::ordered_json::array({key, ToJson(value)}));
    return Line("analytics", name, std::move(list));
}

std::string JsonlEventSink::AttributionLine(const std::string& name, const TextParams& params) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : params)
        list.push_back(nlohmann::ordered_json::array({key, value}));
    return Line("attribution", name, std::move(list));
}

void JsonlEventSink::ReportEvent(const std::string& name, const EventParams& params) {
    Write(AnalyticsLine(name, params));
}

void JsonlEventSink::SendEvent(const std::string& name, const TextParams& params) {
    Write(AttributionLine(name, params));
}

void JsonlEventSink::Write(const std::string& line) {
    // Silent, since a failed Open has already given its warning.
    if (!_file.IsOpen()) return;
    std::string error;
    // The append comes first in the condition, so later events are still tried after a failure;
    // _failed holds back only the warning.
    if (!_file.AppendLine(line, error) && !_failed) {
        // Once: a full disk would otherwise fill the log too.
        _failed = true;
        Engine::Log::Warning("cannot write to the analytics file " + _file.Path() + " (" + error +
                             ")");
    }
}

void DesktopSocialSdk::Init(std::function<void()> onInitComplete) {
    // Set before the callback, which may ask IsInitialized.
    _initialized = true;
    if (onInitComplete) onInitComplete();
}

void DesktopSocialSdk::GetAppLink(std::function<void(const AppLinkResult&)> callback) {
    if (callback) callback(AppLinkResult{_appLink});
}

void DesktopSocialSdk::FetchDeferredAppLink(std::function<void(const AppLinkResult&)> callback) {
    // The result has no URL, which is how a caller learns that there is no deferred link.
    if (callback) callback(AppLinkResult{});
}

IAnalyticsReportingClient& AnalyticsServices::Reporting() {
    return *State().reporting;
}
IAttributionClient& AnalyticsServices::Attribution() {
    return *State().attribution;
}
ISocialSdk& AnalyticsServices::Social() {
    return *State().social;
}

// Only the pointer changes: an embedded sink stays open and owned by the state until Reset or the
// next UseEmbeddedSink.
void AnalyticsServices::SetReporting(IAnalyticsReportingClient* client) {
    State().reporting = client ? client : &State().droppingReporting;
}

void AnalyticsServices::SetAttribution(IAttributionClient* client) {
    State().attribution = client ? client : &State().droppingAttribution;
}

// The former SDK is destroyed here, so a reference taken earlier from Social() must not be used
// afterwards.
void AnalyticsServices::SetSocial(std::unique_ptr<ISocialSdk> sdk) {
    State().social = sdk ? std::move(sdk) : std::make_unique<DesktopSocialSdk>();
}

void AnalyticsServices::UseEmbeddedSink(const std::string& dataDirectory,
                                        std::optional<std::string> appLink) {
    ServicesState& s = State();
    s.sink = std::make_unique<JsonlEventSink>();
    s.sink->Open(dataDirectory + "/analytics.jsonl");
    // Installed even when Open failed; the sink then drops the events itself.
    s.reporting = s.sink.get();
    s.attribution = s.sink.get();
    s.social = std::make_unique<DesktopSocialSdk>(std::move(appLink));
}

void AnalyticsServices::Reset() {
    ServicesState& s = State();
    // Both pointers leave the sink before it is destroyed, so neither is left dangling.
    s.reporting = &s.droppingReporting;
    s.attribution = &s.droppingAttribution;
    s.sink.reset();
    s.social = std::make_unique<DesktopSocialSdk>();
}

}  // namespace TAVU::Analytics
