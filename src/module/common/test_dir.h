// For unit tests: a temporary directory of the test's own (on request also the current directory),
// removed with everything in it afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/temporary_directory.h"

struct TestDir {
    std::string path;      // ends in "/"
    std::string previous;  // the current directory before EnterDirectory, or ""

    TestDir() { path = MakeTemporaryDirectory("data") + "/"; }
    ~TestDir() {
        if (!previous.empty()) std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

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
