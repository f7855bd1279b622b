// For the platform's unit tests: every subsystem's state as at the start of the program, so a test
// finds the same state whether it runs alone or after others in one process.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/appending.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_view.h"
#include "platform/diagnosis.h"
#include "platform/keyboard.h"
#include "platform/last_resort.h"
#include "platform/serial.h"
#include "platform/signals.h"
#include "platform/temporary_directory.h"
#include "platform/watch_point.h"

inline void PlatformResetForTest() {
    WatchPointStop();           // first: its spies are told the end while the rest still stands
    ConsoleViewResetForTest();  // then the view, which may still report kept diagnoses
    ConsoleReset();
    KeyboardResetForTest();
    SerialResetForTest();
    SignalsResetForTest();
    DiagnosisResetForTest();
    RandomResetForTest();
    LastResortResetForTest();
    AppendingResetForTest();
}

// A fixture that resets the platform before and after each test (after: a failed test leaves no
// view up and no handler installed).
struct PlatformTest : ::testing::Test {
    void SetUp() override { PlatformResetForTest(); }
    void TearDown() override { PlatformResetForTest(); }
};

// A PlatformTest in a temporary directory of its own, with no system log (diagnoses find none to
// send to) and no GRAVDEN_LOG unless the test sets one.
struct PlatformDirTest : PlatformTest {
    void SetUp() override {
        PlatformTest::SetUp();
        dir = MakeTemporaryDirectory("platform");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        unsetenv("GRAVDEN_LOG");
        DiagnosisResetForTest((dir / "no-log-here").c_str());
    }
    void TearDown() override {
        unsetenv("GRAVDEN_LOG");
        DiagnosisResetForTest("/dev/log");
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
        PlatformTest::TearDown();
    }
    std::filesystem::path dir;       // the test's directory, the current one while it runs
    std::filesystem::path previous;  // the current directory before
};
