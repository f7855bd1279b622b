// The output path: Show of a room screen and the local writer on a title-sized picture, headless
// and without a port, as a node runs in local mode.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "module/lifecycle/tick.h"
#include "module/terminal/local_ansi.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "platform/console.h"
#include "platform/serial.h"

namespace {

// About what a room shows: a heading, a dozen lines of description in a few colours, the exits
// and the prompt.
std::string RoomScreen() {
    std::string text = "`%                         The Chamber of Grave Shade" + CrLf + CrLf;
    for (int line = 0; line < 12; ++line) {
        text += "`7  Dust lies thick on the `%statue`7 in the middle of the room; its `@eyes`7 are ";
        text += "`8empty." + CrLf;
    }
    text += CrLf + "`2  Exits: `0(N)`2orth `0(S)`2outh `0(L)`2ook at the statue" + CrLf + CrLf;
    text += "`% Y`7o`8ur `%C`7o`8mmand? `7";
    return text;
}

// About the title picture: 20 rows placed by cursor positions, blocks in changing colours.
std::string TitlePicture() {
    std::string text = "\x1b[2J";
    const char* colours[] = {"\x1b[1;31;40m", "\x1b[0;33;40m", "\x1b[1;30m", "\x1b[0;37;44m"};
    for (int row = 1; row <= 20; ++row) {
        text += "\x1b[" + std::to_string(row) + ";1H";
        for (int run = 0; run < 8; ++run) {
            text += colours[(row + run) % 4];
            text += std::string(9, static_cast<char>(run % 2 ? 0xdb : 0xb1));
        }
    }
    text += "\x1b[22;1H";
    return text;
}

void Headless() {
    TerminalReset();
    ConsoleReset();
}

void BM_ShowRoomScreen(benchmark::State& state) {
    Headless();
    const std::string screen = RoomScreen();
    for (auto _ : state) {
        ConsoleGotoXY(1, 1);
        Show(screen);
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * screen.size()));
}
BENCHMARK(BM_ShowRoomScreen);

void BM_LocalAnsiWriteTitlePicture(benchmark::State& state) {
    Headless();
    const std::string picture = TitlePicture();
    state.counters["bytes"] = static_cast<double>(picture.size());
    for (auto _ : state)
        LocalAnsiWrite(picture);
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * picture.size()));
}
BENCHMARK(BM_LocalAnsiWriteTitlePicture);

// The same with the tick running, so every character passes a live safe point.
void BM_LocalAnsiWriteTitlePictureTickOn(benchmark::State& state) {
    Headless();
    TickResetForTest();
    TickInstallSuspended();
    TickResume();
    const std::string picture = TitlePicture();
    for (auto _ : state)
        LocalAnsiWrite(picture);
    TickOff();
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * picture.size()));
}
BENCHMARK(BM_LocalAnsiWriteTitlePictureTickOn);

// With a caller's line open, every character also asks the line whether the carrier is still up.
void BM_LocalAnsiWriteTitlePictureLineOpen(benchmark::State& state) {
    Headless();
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    SerialAttachForTest(fds[0], fds[0]);
    terminal.portNumber = 1;
    const std::string picture = TitlePicture();
    for (auto _ : state)
        LocalAnsiWrite(picture);
    SerialResetForTest();
    close(fds[0]);
    close(fds[1]);
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * picture.size()));
}
BENCHMARK(BM_LocalAnsiWriteTitlePictureLineOpen);

}  // namespace
