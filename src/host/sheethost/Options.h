#pragma once

#include "gvzcore/ansi/String.h"

#include <span>
#include <vector>

namespace SheetHost {

extern const char kUsage[];
extern const char kHelp[];

struct Options
{
    bool help = false;
    GVZCore::GVZString package;
    /// The "KEY=VALUE" of each --set, in order.
    std::vector<GVZCore::GVZString> parameters;
    /// What is wrong with the command line; empty when nothing is.
    GVZCore::GVZString mistake;
};

/// `arguments` start after the program's name.
Options parseOptions(std::span<char* const> arguments);

} // namespace SheetHost
