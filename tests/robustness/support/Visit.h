#pragma once

#include "host/viewer/Viewer.h"

#include <map>
#include <optional>
#include <string>

namespace Robustness {

/// While one lives, the thread is doing the test's own work, which no injected failure may disturb.
class Bookkeeping
{
public:
    Bookkeeping() noexcept { ++s_depth; }
    Bookkeeping(const Bookkeeping&) = delete;
    Bookkeeping& operator=(const Bookkeeping&) = delete;
    ~Bookkeeping() { --s_depth; }

    static bool active() noexcept { return s_depth > 0; }

private:
    static inline thread_local constinit int s_depth = 0;
};

/// What a host has learnt: the answer to each question, as text. A question that ended in an error has none.
using Answers = std::map<std::string, std::optional<std::string>>;

// Whatever ends in an error below is tried once more, since a failure that leaves half a result behind shows only then.

/// Asks all that a host can ask of a sheet, whether it is loaded or not.
void askSheet(Host::Sheet& sheet, Answers& answers);
/// The same about a sheet that has been loaded, and what its scene holds.
void askLoadedSheet(Host::Sheet& sheet, Answers& answers);

/// Opens the package, loads each sheet, asks about everything, and closes it.
Answers visit(const GVZCore::GVZFile& package);

bool isComplete(const Answers& answers);
/// A line for each answer that is given, but is not the right one.
std::string wrongAnswers(const Answers& answers, const Answers& right);

} // namespace Robustness
