/*
 * Records SIGINT or SIGTERM in a flag for QuitSignal to read, and puts the previous handlers back
 * when the guard is destroyed.
 */
#include "engine/core/QuitSignal.h"

#include <csignal>

namespace Engine {

namespace {
volatile std::sig_atomic_t gSignal = 0;

extern "C" void OnSignal(int number) {
    gSignal = number;
}
}  // namespace

QuitSignalGuard::QuitSignalGuard() {
    gSignal = 0;
    _int = std::signal(SIGINT, OnSignal);
    _term = std::signal(SIGTERM, OnSignal);
}

QuitSignalGuard::~QuitSignalGuard() {
    // SIG_ERR means installing failed and is no handler, so the default is set instead.
    std::signal(SIGINT, _int == SIG_ERR ? SIG_DFL : _int);
    std::signal(SIGTERM, _term == SIG_ERR ? SIG_DFL : _term);
}

int QuitSignal() {
    return gSignal;
}

}  // namespace Engine
