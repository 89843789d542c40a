#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal closed, the session ended) end the
// game the way closing its window does: the frame loop sees the request and
// returns, and the game saves on the way out. The handler only sets a flag; a
// second signal while the game is still quitting ends it at once.
namespace quendrel::app {

class QuitSignals {
public:
    // Takes over the three signals until the object goes (then the earlier
    // handlers are back). Install after SDL_Init, which sets handlers of its own.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // True once one of the signals arrived since the object was made.
    static bool requested();
};

}  // namespace quendrel::app
