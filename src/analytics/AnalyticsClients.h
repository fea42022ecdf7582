#pragma once
// The clients of the three outside services the game reports to: the
// analytics-reporting service (events with typed parameters), the
// install-attribution service (events with text parameters) and the social
// SDK (initialisation, app activation, app links). AnalyticsServices holds
// the clients in use: clients that drop everything until the app installs
// real ones (the embedded sink, the desktop social SDK).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/AppendFile.h"

namespace TAVU::Analytics {

// A parameter of the analytics-reporting service: 32-bit integer, boolean
// or text.
using ParamValue = std::variant<std::int32_t, bool, std::string>;
// Keys in the order they were inserted.
using EventParams = std::vector<std::pair<std::string, ParamValue>>;
using TextParams = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsReportingClient {
public:
    virtual ~IAnalyticsReportingClient() = default;
    virtual void ReportEvent(const std::string& name, const EventParams& params) = 0;
    // Sends the buffered events now.
    virtual void SendEventsNow() = 0;
};

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void SendEvent(const std::string& name, const TextParams& params) = 0;
};

// What the social SDK answers to an app-link request; only the URL is read.
struct AppLinkResult {
    std::optional<std::string> url;
};

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // onInitComplete runs once the SDK is ready (possibly inside this call).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void GetAppLink(std::function<void(const AppLinkResult&)> callback) = 0;
    virtual void FetchDeferredAppLink(std::function<void(const AppLinkResult&)> callback) = 0;
};

// The embedded sink: each event is one JSON line of DIR/analytics.jsonl,
// {"service":"analytics"|"attribution","event":NAME,"params":[[KEY,VALUE],...]},
// written in order and flushed at once.
class JsonlEventSink final : public IAnalyticsReportingClient, public IAttributionClient {
public:
    // False (and a warning naming the file) when it cannot be opened; the
    // sink then drops events.
    bool Open(const std::string& path);
    void ReportEvent(const std::string& name, const EventParams& params) override;
    void SendEventsNow() override {}
    void SendEvent(const std::string& name, const TextParams& params) override;

    static std::string AnalyticsLine(const std::string& name, const EventParams& params);
    static std::string AttributionLine(const std::string& name, const TextParams& params);

private:
    void Write(const std::string& line);
    Engine::AppendFile _file;
    bool _failed = false;
};

// The social SDK on the desktop: there is nothing to sign in to, so it is
// initialised at once; the app link is the one the game was opened with (a
// command-line option) and there is never a deferred one.
class DesktopSocialSdk final : public ISocialSdk {
public:
    explicit DesktopSocialSdk(std::optional<std::string> appLink = std::nullopt)
        : _appLink(std::move(appLink)) {}
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { ++_activations; }
    void GetAppLink(std::function<void(const AppLinkResult&)> callback) override;
    void FetchDeferredAppLink(std::function<void(const AppLinkResult&)> callback) override;
    int Activations() const { return _activations; }

private:
    std::optional<std::string> _appLink;
    bool _initialized = false;
    int _activations = 0;
};

class AnalyticsServices {
public:
    static IAnalyticsReportingClient& Reporting();
    static IAttributionClient& Attribution();
    static ISocialSdk& Social();
    // Clients owned by the caller, who keeps them alive while in use;
    // nullptr goes back to a client that drops everything.
    static void SetReporting(IAnalyticsReportingClient* client);
    static void SetAttribution(IAttributionClient* client);
    // nullptr goes back to a desktop SDK without an app link.
    static void SetSocial(std::unique_ptr<ISocialSdk> sdk);

    // The game's set-up: the embedded sink DIR/analytics.jsonl for both
    // reporting services and the desktop social SDK with its app link.
    static void UseEmbeddedSink(const std::string& dataDirectory,
                                std::optional<std::string> appLink);
    // Back to the dropping clients; closes the embedded sink.
    static void Reset();
};

}  // namespace TAVU::Analytics
