/*
 * Turns the command line into Options in one pass from left to right, and holds the usage and help
 * texts. The pass stops at the first mistake or request for help, so what follows is not looked
 * at. A mistake is returned as text, and reporting it is left to the caller.
 */
#include "host/sheethost/Options.h"

#include "platform/windows/NativeText.h"

namespace SheetHost {

const char kUsage[] = "usage: sheethost [--set KEY=VALUE]... [--] PACKAGE\n";

const char kHelp[] = R"(
Loads every sheet of a GVZ or GVZX package through the EVarnCore component, as a
viewer would, and lists what each one holds.

  --set KEY=VALUE  hand this URI parameter to each loaded sheet, and print the
                   sheet's state afterwards; may be repeated. The keys are view,
                   namedview, layersexpression, layerson, layersoff and command.
                   A command is printed, and never run.
  -h, --help       print this help

The password of an encrypted package is taken from the environment variable
GVZ_PASSWORD.

The exit status is 0 when all went well, 1 after any error or an interrupt, and
2 for wrong usage.
)";

Options parseOptions(std::span<char* const> arguments)
{
    Options options;
    std::vector<GVZCore::GVZString> packages;
    bool optionsEnded = false;
    // `next` already points behind the argument in hand, which lets --set look at its value before
    // taking it.
    for (auto next = arguments.begin(); next != arguments.end() && !options.help && options.mistake.empty();) {
        const std::string_view argument = *next++;
        // After "--", a name such as "-a.gvz" counts as a package. Before it, even a lone "-" is
        // an unknown option.
        if (optionsEnded || !argument.starts_with('-')) {
            // As text, a name that is not UTF-8 would stand for another file.
            if (const auto name = wideFromNativePath(argument))
                packages.emplace_back(*name);
            else
                options.mistake = u"a package's name must be UTF-8";
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument != "--set") {
            // Without its value, which may be a password that someone hoped to pass.
            options.mistake = u"unknown option " + GVZCore::GVZString(argument.substr(0, argument.find('=')));
        } else if (next == arguments.end() || std::string_view(*next).find('=') == std::string_view::npos) {
            // Reached when --set comes last, or when its value lacks the "=", as in "--set view".
            options.mistake = u"--set needs KEY=VALUE";
        } else {
            options.parameters.emplace_back(*next++);
        }
    }

    // The number of packages is judged last, so that it neither hides an earlier mistake nor
    // spoils a request for help.
    if (packages.size() == 1)
        options.package = packages.front();
    else if (!options.help && options.mistake.empty())
        options.mistake = packages.empty() ? u"no package is named" : u"more than one package is named";
    return options;
}

} // namespace SheetHost
