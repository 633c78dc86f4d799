/*
 * Parses the options, prints the help or lists one package, and turns the outcome into the exit
 * status. Failures to open or list the package become error lines in list(), and the Output
 * remembers them until finish() is asked.
 */
#include "gvzcore/Exception.h"
#include "host/sheethost/Listing.h"
#include "host/sheethost/Options.h"
#include "host/sheethost/Output.h"
#include "host/viewer/Viewer.h"
#include "platform/windows/Console.h"

#include <cstdlib>

namespace SheetHost {
namespace {

using namespace GVZCore;

enum ExitStatus
{
    kSuccess = 0,
    kFailure = 1,
    kWrongUsage = 2,
};

void list(const Options& options, Output& output)
{
    const GVZString password = std::getenv("GVZ_PASSWORD");
    try {
        Host::Viewer viewer(GVZFile(options.package), password);
        listPackage(viewer, options.parameters, output);
    } catch (const GVZInvalidPasswordException&) {
        // One exception stands for a missing and for a wrong password, so an empty `password`
        // decides between the two texts.
        output.error(options.package + (password.empty()
                                            ? u": the package needs a password; set GVZ_PASSWORD"
                                            : u": the password in GVZ_PASSWORD does not open the package"));
    } catch (...) {
        output.error(options.package + u": " + Host::describeCurrentException());
    }
}

ExitStatus run(std::span<char* const> arguments)
{
    Output output;
    const Options options = parseOptions(arguments);
    if (!options.mistake.empty()) {
        output.error(options.mistake);
        std::fputs(kUsage, stderr);
        return kWrongUsage;
    }

    if (options.help) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
    } else {
        // Has to precede the listing, which polls interruptRequested() to abort a load in an
        // orderly way.
        deferInterrupts();
        list(options, output);
    }
    // Asked after the help too, since text that could not be written is a failure as well.
    return output.finish() ? kSuccess : kFailure;
}

} // namespace
} // namespace SheetHost

int main(int count, char** arguments)
{
    try {
        // Skips the program's name. A count of 0 has none, and subspan(1) would be out of range.
        return SheetHost::run(std::span(arguments, arguments + count).subspan(count > 0 ? 1 : 0));
    } catch (...) {
        // Only the report of another failure can throw this far.
        std::fputs("error: out of memory\n", stderr);
        return SheetHost::kFailure;
    }
}
