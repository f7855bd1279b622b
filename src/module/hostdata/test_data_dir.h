// For the host data's unit tests: a data directory of the test's own, made the module's DataPath
// (and, on request, the current directory), removed with everything in it afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "module/hostdata/hostdata_state.h"
#include "module/lifecycle/lifecycle_state.h"

struct TestDataDir {
    std::string path;      // ends in "/"
    std::string previous;  // the current directory before EnterDirectory, or ""

    TestDataDir() {
        LifecycleReset();
        HostDataReset();
        char pattern[] = "/tmp/gravden-data-XXXXXX";
        path = std::string(mkdtemp(pattern)) + "/";
        lifecycle.DataPath = path;
        lifecycle.NewsFile = path + "NEWS.ASC";
    }
    ~TestDataDir() {
        HostDataReset();  // closes the message file before its directory goes
        if (!previous.empty()) std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    // Node files lie in the current directory.
    void EnterDirectory() {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    void Write(const std::string& name, std::string_view bytes) const {
        std::ofstream(path + name, std::ios::binary) << bytes;
    }
    // "" when the file is missing.
    std::string Read(const std::string& name) const {
        std::ifstream in(path + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path + name); }
};
