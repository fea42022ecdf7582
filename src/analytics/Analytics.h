#pragma once
// Analytics: starts the social SDK, tells it the app was activated and asks
// it for the app link the game was opened with and for the deferred one.
// A link is outside input: it is read as a URI, never logged.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "src/analytics/AnalyticsClients.h"

namespace TAVU::Analytics {

class Analytics : public Engine::Component {
public:
    // Raised when the social SDK has initialised (while it has subscribers).
    Engine::Event<> OnSocialInitialized;

    void OnApplicationRun();
    void Analytics_OnSocialInitialized();
    void DeepLinkCallback(const AppLinkResult& result);
    void DeferredDeepLinkCallback(const AppLinkResult& result);

protected:
    void Awake() override;
};

}  // namespace TAVU::Analytics
