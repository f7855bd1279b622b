// Runs one of the platform's write operations on a file, so a test can run it under the fault shim:
//
//     file_writer record <path> <number> <bytes>    the record's bytes at its number (from 1)
//     file_writer append <path> <bytes>
//     file_writer appends <path> <count> <tag>       count lines "<tag> <i> ...", one append each
//     file_writer replace <path> <bytes> [<temporary>]
//
// Exits 0 when the operation succeeded; otherwise prints the fault's text and exits 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fault.h"
#include "platform/files.h"

namespace {

[[noreturn]] void Usage() {
    std::fputs("usage: file_writer record|append|appends|replace <path> ...\n", stderr);
    std::exit(2);
}

void Run(int count, char** words) {
    const std::string operation = words[1];
    if (operation == "record" && count == 5) {
        FileHandle file = OpenForUpdate(words[2]);
        WriteRecord(file, std::atoll(words[3]), words[4]);
        CloseFile(file);
    } else if (operation == "append" && count == 4) {
        AppendToFile(words[2], words[3]);
    } else if (operation == "appends" && count == 5) {
        const long lines = std::atol(words[3]);
        for (long i = 1; i <= lines; ++i) {
            std::string line = std::string(words[4]) + " " + std::to_string(i) + " ";
            line.resize(76, '=');  // as long as a ShadeLog entry
            AppendToFile(words[2], line + "\r\n");
        }
    } else if (operation == "replace" && (count == 4 || count == 5)) {
        ReplaceFile(words[2], words[3], count == 5 ? words[4] : "");
    } else {
        Usage();
    }
}

}  // namespace

int main(int count, char** words) {
    if (count < 3) Usage();
    try {
        Run(count, words);
    } catch (const RuntimeFault& fault) {
        std::printf("%s\n", fault.what());
        return 1;
    }
    return 0;
}
