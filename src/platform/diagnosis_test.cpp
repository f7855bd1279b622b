#include "platform/diagnosis.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/test_state.h"

namespace {

using Diagnosis = PlatformTest;

// Standard error caught in a temporary file for the life of the object.
struct CapturedStandardError {
    FILE* file = tmpfile();
    int saved = dup(STDERR_FILENO);
    CapturedStandardError() { dup2(fileno(file), STDERR_FILENO); }
    ~CapturedStandardError() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        fclose(file);
    }
    std::string Text() {
        std::string text;
        char buffer[256];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fileno(file), buffer, sizeof buffer, at);
            if (n <= 0) return text;
            text.append(buffer, n);
            at += n;
        }
    }
};

TEST_F(Diagnosis, ReachesStandardErrorOnlyUntilTheConsoleIsKnown) {
    DiagnosisSetProgram("gravden-test");
    CapturedStandardError captured;
    DiagnosisReport("Node number missing \xdb");
    DiagnosisConsoleKnown();
    DiagnosisReport("after the mode is known");
    EXPECT_EQ(captured.Text(), "Node number missing █\n");
}

}  // namespace
