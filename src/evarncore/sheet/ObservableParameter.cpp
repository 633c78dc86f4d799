/*
 * Cuts the text into groups at semicolons and each group into fields at commas, and keeps the
 * groups that name a node.
 */
#include "evarncore/sheet/ObservableParameter.h"

#include "evarncore/Internal.h"
#include "gvzcore/Memory.h"
#include "gvzcore/ansi/Runs.h"

namespace {

/// The runs of `text` between separators; none is empty.
std::vector<std::u16string_view> split(std::u16string_view text, const char16_t* separators)
{
    std::vector<std::u16string_view> runs;
    forEachRun(text, separators, [&](std::u16string_view run) { runs.push_back(run); });
    return runs;
}

} // namespace

std::vector<NamedNode> parseObservableParameter(std::u16string_view parameter)
{
    return allocating(u"Out of memory allocating param buffer.", [&] {
        std::vector<NamedNode> nodes;
        for (const std::u16string_view group : split(parameter, u";")) {
            const auto fields = split(group, u",");
            // Empty fields are gone by now, so "instance,,5" has two fields and is passed over,
            // while "instance,R1,5" gives node 5 of R1.
            if (fields.size() == 3 && fields[0] == u"instance")
                nodes.push_back({GVZString(fields[1]), GVZString::StringToInt(GVZString(fields[2]).toUTF8())});
        }
        return nodes;
    });
}
