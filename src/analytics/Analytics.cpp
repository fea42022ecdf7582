/*
 * Starts the social SDK when the component wakes. An SDK that is already initialised is activated
 * and nothing more; otherwise Init gets a callback that can raise OnSocialInitialized, whose
 * handler here activates the SDK and requests both app links. The answers lead to log messages at
 * most.
 */
#include "src/analytics/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Uri.h"

namespace TAVU::Analytics {

void Analytics::Awake() {
    // Subscribed before the SDK is started, because Init may call back before it returns and an
    // event raised then would miss this handler.
    OnSocialInitialized.Subscribe([this] { Analytics_OnSocialInitialized(); });
    OnApplicationRun();
}

void Analytics::OnApplicationRun() {
    ISocialSdk& sdk = AnalyticsServices::Social();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK may answer after this component is gone.
    Engine::Ref<Analytics> self(this);
    sdk.Init([self] {
        Analytics* me = self.Get();
        if (me && me->OnSocialInitialized.HandlerCount() > 1) me->OnSocialInitialized.Raise();
    });
}

void Analytics::Analytics_OnSocialInitialized() {
    ISocialSdk& sdk = AnalyticsServices::Social();
    sdk.ActivateApp();
    Engine::Ref<Analytics> self(this);
    sdk.GetAppLink([self](const AppLinkResult& result) {
        if (Analytics* me = self.Get()) me->DeepLinkCallback(result);
    });
    sdk.FetchDeferredAppLink([self](const AppLinkResult& result) {
        if (Analytics* me = self.Get()) me->DeferredDeepLinkCallback(result);
    });
}

void Analytics::DeepLinkCallback(const AppLinkResult& result) {
    if (!result.url || result.url->empty()) return;
    // Read by the URI grammar; a link that is not an absolute URI is ignored.
    const std::optional<Engine::Uri> uri = Engine::Uri::ParseAbsolute(*result.url);
    if (!uri) return;
    if (!uri->HasQueryKey("request_ids")) Engine::Log::Error("DeepLinkCallback ALARM!!!!!!!");
}

void Analytics::DeferredDeepLinkCallback(const AppLinkResult& result) {
    // Unlike DeepLinkCallback, this logs when there is no link; one that did arrive is left
    // unused.
    if (!result.url || result.url->empty())
        Engine::Log::Info("DeferredDeepLinkCallback_ALARM!!!!!!!");
}

}  // namespace TAVU::Analytics
