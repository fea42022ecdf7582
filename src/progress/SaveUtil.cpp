#include "src/progress/SaveUtil.h"

#include "engine/storage/Prefs.h"

namespace TAVU::PlayerStats {

namespace {
Engine::Prefs*& CurrentStore() {
    static Engine::Prefs* store = nullptr;
    return store;
}
}  // namespace

void SaveUtil::SetStore(Engine::Prefs* store) {
    CurrentStore() = store;
}
Engine::Prefs* SaveUtil::Store() {
    return CurrentStore();
}

std::string SaveUtil::GetString(const std::string& key) {
    Engine::Prefs* store = CurrentStore();
    return store ? store->GetString(key, "") : std::string();
}

void SaveUtil::SetString(const std::string& key, const std::string& value) {
    // The store logs its own write failures; the live record goes on.
    if (Engine::Prefs* store = CurrentStore()) store->SetString(key, value);
}

}  // namespace TAVU::PlayerStats
