// Steps of a visit that many scenarios share.
#include "support/visit.h"

std::string PauseBytes() {
    return std::string(20, ' ') +
           "\x1b[1;37;40m\xAE\x1b[0;37;40m\xAE\x1b[1;30;40m\xAEPresS AnY KeY To ContinuE" +
           "\xAF\x1b[0;37;40m\xAF\x1b[1;37;40m\xAF";
}

Session StartVisit(const BoardDir& dir, LineMode mode, const std::string& argument) {
    return StartGravden(dir, Options({argument}, mode));
}

::testing::AssertionResult WaitForPause(Session& run, Side side, double seconds) {
    return WaitForText(run, side, PAUSE_TEXT, seconds);
}

Side KeySide(const Session& run) {
    return run.lineFd >= 0 ? CALLER : CONSOLE;
}

int PromptCount(const Session& run) {
    int count = 0;
    const std::string& bytes = CallerBytes(run);
    for (size_t at = bytes.find(PROMPT_END); at != std::string::npos; at = bytes.find(PROMPT_END, at + 1))
        ++count;
    return count;
}
