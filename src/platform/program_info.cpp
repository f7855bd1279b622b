/*
 * Answers --help or --version from the first argument alone: ProgramInfoText builds the text and
 * AnswerProgramInfo writes it, with empty text meaning there was no such question.
 */
#include "platform/program_info.h"

#include <unistd.h>

#include <cerrno>

#include "platform/version.h"

std::string ProgramInfoText(int argc, char** argv, std::string_view program, std::string_view usage) {
    if (argc < 2 || argv[1] == nullptr) return {};
    std::string_view first = argv[1];
    if (first == "--help") return std::string(usage);
    if (first == "--version") return std::string(program) + " " + GRAVDEN_VERSION + "\n";
    return {};
}

bool AnswerProgramInfo(int argc, char** argv, std::string_view program, std::string_view usage) {
    std::string text = ProgramInfoText(argc, argv, program, usage);
    // An empty usage text therefore makes --help count as unanswered too.
    if (text.empty()) return false;
    std::string_view rest = text;
    while (!rest.empty()) {
        ssize_t n = write(STDOUT_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a closed standard output: nothing more can be said
        // write may take only part of the text, so the loop goes on with the remainder.
        rest.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
