/*
 * Keeps a bare count of scheduled notifications: Schedule adds one, and Initialise logs the count
 * it found and resets it to zero.
 */
#include "src/game/LocalNotifications.h"

#include <string>

#include "engine/core/Log.h"

namespace {
int gPending = 0;
}

void LocalNotifications::Initialise() {
    const int cancelled = gPending;
    gPending = 0;
    Engine::Log::Info("local notifications initialised, " + std::to_string(cancelled) +
                      " pending cancelled");
}

int LocalNotifications::PendingCount() {
    return gPending;
}
void LocalNotifications::Schedule() {
    ++gPending;
}
