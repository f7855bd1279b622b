// For tests, benchmarks and fuzz targets: a fresh directory in the temporary directory ($TMPDIR,
// else /tmp), so a run given a TMPDIR of its own keeps everything it makes there.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <string>

// Makes gravden-<purpose>-XXXXXX (mode 0700) in the temporary directory and returns its path,
// without a trailing "/"; the caller removes it. Aborts when it cannot be made.
inline std::string MakeTemporaryDirectory(const std::string& purpose) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gravden-" + purpose + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        perror(pattern.c_str());
        abort();
    }
    return pattern;
}
