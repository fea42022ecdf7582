#pragma once
// QuitSignal: SIGINT and SIGTERM turned into a flag that a frame loop polls,
// so that a headless run stopped from outside ends as a clean quit would.

namespace Engine {

class QuitSignalGuard {
public:
    // Installs the handlers (and clears the flag) until destroyed.
    QuitSignalGuard();
    ~QuitSignalGuard();
    QuitSignalGuard(const QuitSignalGuard&) = delete;
    QuitSignalGuard& operator=(const QuitSignalGuard&) = delete;

private:
    void (*_int)(int) = nullptr;
    void (*_term)(int) = nullptr;
};

// The signal that asked to quit while a guard was installed, 0 for none.
int QuitSignal();

}  // namespace Engine
