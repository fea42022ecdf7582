#include "src/analytics/SDKEvents.h"

namespace Assets::Code::Tavu {

namespace {
Engine::TimePoint gStart{};
double gSession = 0;
}  // namespace

void SDKEvents::StartGame(Engine::TimePoint nowUtc) {
    gStart = nowUtc;
    gSession = 0;
}

void SDKEvents::FinishGame(Engine::TimePoint nowUtc) {
    gSession = std::chrono::duration<double>(nowUtc - gStart).count();
}

Engine::TimePoint SDKEvents::StartTime() { return gStart; }
double SDKEvents::SessionSeconds() { return gSession; }

}  // namespace Assets::Code::Tavu
