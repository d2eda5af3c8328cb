#pragma once
// The command line: --help and --version answer without a display, before Qt starts; anything
// left after Qt has taken its own options (-platform, -display …) is refused.

#include <QStringList>
#include <cstdio>
#include <optional>

// For --help/-h or --version/-v among the arguments: prints the answer to out and gives the
// exit status (0). Otherwise nothing.
std::optional<int> answerInformationalOptions(int argc, const char* const* argv, std::FILE* out);

// For arguments Qt did not take (arguments()[0] is the program): prints what is wrong to err
// and gives the exit status (2). Otherwise nothing.
std::optional<int> refuseLeftoverArguments(const QStringList& arguments, std::FILE* err);
