// Each line of the input is a URI parameter, and what follows its "=" is also given to every request that takes a text.
// The sheet is loaded between the preamble and the parts. At last the whole input is read as saved parameters.

#include "fuzz/Harness.h"
#include "fuzz/Parts.h"
#include "gvzcore/ansi/Runs.h"
#include "gvzcore/io/BufferOutputStream.h"
#include "host/viewer/Viewer.h"
#include "platform/com/Bstr.h"
#include "support/Files.h"

using namespace GVZCore;
using namespace TestSupport;

namespace {

// The package is fixed, and only the parameters vary. Its first line is the preamble and each
// heading names an entry. The last layer has "=", "*", a comma, quotes and a backslash in its
// name, so that saving and restoring has to carry such characters through.
constexpr char kPackage[] = R"((GVZ V06.00)
--- manifest.xml
<Manifest><Sections><Section type="com.brenmoor.gvz.eVarn" name="s">
  <Toc><Resource role="descriptor" href="descriptor"/></Toc>
</Section></Sections></Manifest>
--- descriptor
<Page><Paper units="mm" width="841" height="594"/><Resources>
  <GraphicResource role="2d streaming graphics" mime="application/x-k2d" href="page" objectId="page"/>
  <Resource role="object definition" href="objects" parentObjectId="page"/>
</Resources></Page>
--- objects
<PageObjectDefinition><Instances><Instance id="door" nodes="17"/></Instances></PageObjectDefinition>
--- page
(View "Plan" 0 0 90 60)(Layer "Walls")(Node 17 1 1 9 9)(Layer "Notes" off)(Layer "b=*, \"c\" \\!")
)";

// Gives each line's value to the single requests, then all lines together to executeURLParameters.
// The results are ignored, because a text may well be refused.
void execute(ZrEVarnSection& section, std::string_view lines)
{
    std::vector<GVZString> parameters;
    const GVZString text(lines);
    forEachRun(text.view(), u"\n", [&](std::u16string_view line) { parameters.emplace_back(line); });

    for (const GVZString& parameter : parameters) {
        // Without a "=", find gives npos, and npos + 1 wraps to 0, so the whole line is the value.
        // "a=b=c" gives "b=c", since the first "=" decides.
        const GVZString value(parameter.view().substr(parameter.view().find(u'=') + 1));
        for (const auto request : {&ZrEVarnSection::setViewString, &ZrEVarnSection::addLayersExpressionOnEx,
                                   &ZrEVarnSection::addLayersExpressionOffEx})
            (section.*request)(CComBSTR(value.view()).get());
        std::set<ObjectFramework::Observable*> found;
        section.findObservablesFromParam(&value, &found);
    }
    section.executeURLParameters(&parameters);
}

// The names are copied out, because the BSTR is freed when this returns.
std::u16string hiddenLayers(ZrEVarnSection& section)
{
    CComBSTR names;
    throwIfFailed(section.getHiddenLayers(names.put()));
    return std::u16string(names.view());
}

// Compares the hidden layers before saving with those after loading.
void saveAndRestore(ZrEVarnSection& section)
{
    const std::u16string hidden = hiddenLayers(section);
    GVZBufferOutputStream saved;
    throwIfFailed(section.saveURIParameters(&saved));
    // The expressions are cleared in between, so that the layers must come back from the saved
    // text and not from what the section still holds.
    section.clearLayersExpressions();
    Fuzz::require(SUCCEEDED(section.loadURIParameters(streamOver(saved.view()).get())), "a saved state can be loaded");
    Fuzz::require(hiddenLayers(section) == hidden, "a saved state brings the layers back");
}

} // namespace

void Fuzz::run(std::string_view input)
{
    // Built once, since it does not depend on the input. Static storage also keeps the bytes alive
    // for each run's stream.
    static const std::string package = Parts(kPackage).archive();
    const auto stream = streamOver(package);
    Host::Viewer viewer(*stream);
    Host::Sheet& sheet = viewer.sheets().at(0);
    ZrEVarnSection& section = sheet.section();

    const Parts parts(input);
    // These parameters arrive before there is a page, those of the parts below after it. Both
    // orders must work, and the load between them must return S_OK.
    execute(section, parts.preamble);
    require(sheet.load() == S_OK && section.buildInstanceTrees() == S_OK, "no parameter fails a load");
    for (const Part& part : parts.list)
        execute(section, part.text);
    saveAndRestore(section);
    // Arbitrary text may be refused, so the result is ignored. It comes last so that it cannot
    // disturb the comparison in saveAndRestore.
    section.loadURIParameters(streamOver(input).get());
}
