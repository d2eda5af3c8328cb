#pragma once
// The command line: --help and --version answer without a display, before Qt starts; the
// program's own options are read after Qt has taken its own (-platform, -display …), and
// anything left is refused.

#include "SingleInstance.h"

#include <QStringList>
#include <cstdio>
#include <optional>
#include <variant>

// For --help/-h or --version/-v among the arguments: prints the answer to out (the help in
// the user's language) and gives the exit status (0). Otherwise nothing.
std::optional<int> answerInformationalOptions(int argc, char** argv, std::FILE* out);

// The text of --help, in the language of the installed translation.
QString helpText();

struct ProgramOptions {
    // What this start asks of the running copy (or of itself, when none runs).
    InstanceCommand command = InstanceCommand::Show;
    // Options for this run, over the kept ones; not given: the kept one.
    std::optional<QString> shortcut; // the global shortcut's key name, "none" for none
    std::optional<QString> screen;   // primary, pointer or a monitor's number
    std::optional<QString> format;   // bmp or png
    std::optional<QString> folder;   // where pictures go
    // Files to open (FILE, or --open FILE): a lesson, a PDF or pictures, as absolute paths.
    QStringList files;
};

// For --export FORMAT IN OUT: converts the lesson IN into OUT without a window or a display,
// says what it wrote (or why not) and gives the exit status (0 written, 1 failed, 2 a mistake on
// the command line). Never handed to a running copy. Otherwise nothing.
std::optional<int> runExportCommand(int argc, char** argv);

// The program's options from the arguments Qt did not take (arguments()[0] is the program).
// On a mistake, prints what is wrong to err and gives the exit status (2). liveShortcut: live
// mode's shortcut, which --shortcut may not take too.
std::variant<ProgramOptions, int> readProgramOptions(const QStringList& arguments, std::FILE* err,
                                                     const QString& liveShortcut = {});
