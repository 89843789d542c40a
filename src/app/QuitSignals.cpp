/*
 * Keeps one process-wide flag that the handler sets and requested() reads, while the constructor
 * stores the former actions in previous for the destructor to put back.
 */
#include "app/QuitSignals.hpp"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace quendrel::app {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[std::size(kSignals)];
volatile std::sig_atomic_t quitRequested = 0;

extern "C" void onQuitSignal(int signal) {
    if (quitRequested) {
        // Asked twice: the player means it. Only async-signal-safe calls here.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // A signal is blocked while its own handler runs, so the raised one takes its default
        // action only after this return.
        return;
    }
    quitRequested = 1;
}

}  // namespace

QuitSignals::QuitSignals() {
    quitRequested = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

QuitSignals::~QuitSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

bool QuitSignals::requested() { return quitRequested != 0; }

}  // namespace quendrel::app
