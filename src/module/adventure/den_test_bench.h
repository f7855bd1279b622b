// For the adventure's unit tests: a data directory of the test's own, a caller's record, and the
// caller's line as a pipe, so a test reads back exactly the bytes the module sent and queues keys
// on the local keyboard.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "module/adventure/adventure_state.h"
#include "module/adventure/room_results.h"
#include "module/common/visit_state.h"
#include "module/hostdata/hostdata_state.h"
#include "module/terminal/show.h"
#include "module/terminal/terminal_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/serial.h"
#include "platform/temporary_directory.h"
#include "platform/text_codec.h"

struct DenTestBench {
    std::string directory;  // the data directory, ending in "/"
    int lineFromModule = -1;
    int lineToModule = -1;
    int unusedEnds[2] = {-1, -1};

    DenTestBench() {
        VisitReset();
        HostDataReset();
        TerminalReset();
        AdventureReset();
        ConsoleReset();
        KeyboardResetForTest();
        SerialResetForTest();
        RandomScriptForTest({});
        directory = MakeTemporaryDirectory("den") + "/";
        visit.DataPath = directory;
        visit.NewsFile = directory + "NEWS.ASC";
        int output[2];
        int input[2];
        if (pipe(output) != 0 || pipe(input) != 0) abort();
        fcntl(output[0], F_SETFL, O_NONBLOCK);
        fcntl(output[1], F_SETPIPE_SZ, 1 << 20);  // room for a whole screenful of tests
        lineFromModule = output[0];
        lineToModule = input[1];
        unusedEnds[0] = output[1];
        unusedEnds[1] = input[0];
        SerialAttachForTest(input[0], output[1]);
        terminal.portNumber = 1;
        PlayerRecord& caller = hostdata.callerRecord;
        caller = PlayerRecord{};
        caller.name = "Crusher";
        caller.bucksOnHand = "500";
        caller.sex = "M";
        caller.flags = std::string(19, ' ') + "|";
        caller.weaponCode = "C";
        caller.hitPoints = "45";
        caller.experience = "1200";
        caller.skillLevel = "3";
        caller.closetFights = "10";
        caller.moduleData = std::string(128, ' ');
        for (int i = 0; i < 13; ++i)
            hostdata.tables.weaponNames[i] = "weapon " + std::to_string(i);
        for (int level = 1; level <= 12; ++level) {
            hostdata.tables.levelBucks[level] = 100 * level;
            hostdata.tables.levelExperience[level] = 10 * level;
        }
    }

    ~DenTestBench() {
        SerialResetForTest();
        KeyboardResetForTest();
        RandomScriptForTest({});
        for (int fd : {lineFromModule, lineToModule, unusedEnds[0], unusedEnds[1]})
            close(fd);
        std::filesystem::remove_all(directory);
    }

    DenTestBench(const DenTestBench&) = delete;
    DenTestBench& operator=(const DenTestBench&) = delete;

    // Everything the module sent to the caller since the last call.
    std::string TakeOutput() {
        SerialFlush();  // as the module's next wait would
        std::string bytes;
        char buffer[4096];
        for (;;) {
            ssize_t n = read(lineFromModule, buffer, sizeof buffer);
            if (n <= 0) return bytes;
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }

    // Queues each character as one key typed at the console.
    static void Type(const std::string& keys) {
        for (char key : keys)
            KeyboardQueueForTest(std::string(1, key));
    }
};

// What Show sends for a text in the module's markup.
inline std::string Sent(const std::string& markup) {
    return TranslateColourCodes(markup);
}

// The bytes of PressAnyKey's prompt, as the caller receives them.
inline std::string PausePrompt() {
    return Sent(std::string(20, ' ') + Cp437("`%«`7«`8«PresS AnY KeY To ContinuE»`7»`%»"));
}

// How often the piece occurs in the text.
inline int Occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}
