/*
 * Settles the cases in which the program ends right after reading its arguments. Each function
 * gives an exit status once it has printed its answer, and nullopt when start-up should go on; the
 * first reads the raw argv, the second the list that is left later.
 */
#include "CommandLine.h"

#include "Version.h"

#include <cstring>

namespace {
constexpr char programName[] = "tavrel-whiteboard";

constexpr char usage[] =
    "Usage: tavrel-whiteboard [OPTION]\n"
    "Tavrel白板: a screen-annotation whiteboard. \"开始\" freezes the primary screen and lets\n"
    "you draw over it with the mouse; \"存\" saves the picture as the next free numbered BMP\n"
    "file, 0001.bmp to 1000.bmp.\n"
    "\n"
    "Pictures go into the folder img beside the program when that folder can be made and\n"
    "written, otherwise into the user's pictures folder, under Tavrel白板.\n"
    "\n"
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  -v, --version    show the version and exit\n"
    "Qt's own options (-platform NAME, -display DISPLAY, …) are taken as well.\n";
} // namespace

std::optional<int> answerInformationalOptions(int argc, const char* const* argv, std::FILE* out) {
    // Begins after the program's name. The first match decides, so "-v --help" prints only the
    // version.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(usage, out);
            return 0;
        }
        if (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-v") == 0) {
            std::fprintf(out, "%s %s\n", programName, WHITEBOARD_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

std::optional<int> refuseLeftoverArguments(const QStringList& arguments, std::FILE* err) {
    if (arguments.size() <= 1) return std::nullopt;
    // Names just the first leftover, in the local encoding; status 2 tells this apart from an
    // answered option's 0.
    std::fprintf(err, "%s: unknown argument \"%s\"\nTry \"%s --help\".\n", programName,
                 arguments.at(1).toLocal8Bit().constData(), programName);
    return 2;
}
