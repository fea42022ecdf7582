#pragma once
// LocalNotifications: the device's local-notification service. The desktop
// has none to schedule; start-up only initialises it and cancels what is
// pending.

class LocalNotifications {
public:
    // Logs "local notifications initialised, N pending cancelled".
    static void Initialise();
    static int PendingCount();
    // Tests and future platforms.
    static void Schedule();
};
