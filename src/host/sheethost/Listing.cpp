/*
 * Prints a package as indented "key: text" lines: its identity, its bookmarks, and then its
 * sections in the viewer's order. A sheet is loaded, described and cleared by a SheetListing
 * before the next one starts. There, attempt() turns what a request throws into an entry of the
 * sheet's problem log, and then empties that log into the Output. An interrupt is polled between
 * sections and during a load.
 */
#include "host/sheethost/Listing.h"

#include "evarncore/messages/SectionMessages.h"
#include "gvz/package/EVarnSection.h"
#include "gvz/package/Paper.h"
#include "gvzcore/ansi/NumberText.h"
#include "host/sheethost/Output.h"
#include "host/viewer/Viewer.h"
#include "platform/windows/Console.h"

namespace SheetHost {

using namespace GVZToolkit;
using Host::Sheet;

namespace {

/// Also how long a load runs before its progress is shown.
constexpr std::chrono::milliseconds kProgressInterval{100};
constexpr int kPaperDigits = 10;

GVZString describePackage(const GVZPackageReader::tPackageIdentity& identity)
{
    const bool gvzx = identity.typeCode == PackageType::kGVZX || identity.typeCode == PackageType::kGVZXEncrypted;
    // The version counts in hundredths, so 600 is printed as "6.00".
    return (gvzx ? u"gvzx " : u"classic ") + fixedText(identity.version / 100.0, 2);
}

GVZString describePaper(const GVZPaper& paper)
{
    const GVZString size =
        generalText(paper.width(), kPaperDigits) + u" x " + generalText(paper.height(), kPaperDigits);
    // Without a unit, the bare numbers are all there is to print, such as "11 x 8.5".
    if (paper.units() == GVZPaper::Units::kUnset)
        return size;
    return size + (paper.units() == GVZPaper::Units::kMillimeters ? u" mm" : u" in");
}

GVZString describeData(const EVarnSceneContents::Data& data)
{
    return GVZString(data.href) + u" (" + decimalText(data.size) + u" bytes, crc32 " + Host::hexText(data.crc32) + u")";
}

const GVZString& titleOf(const GVZSection& section)
{
    return section.title().empty() ? section.name() : section.title();
}

/// What an error starts with, to say where it lies.
GVZString placeOf(const char16_t* kind, const GVZSection& section)
{
    return GVZString(kind) + u" \"" + titleOf(section) + u"\": ";
}

// Captures `output` by reference and `key` as a view, so what they refer to must outlive the
// visitor; the callers here pass literals as keys. `level` shifts the whole tree: at level 1, an
// entry of depth 2 is printed at level 3.
Host::OutlineVisitor outlinePrinter(Output& output, std::size_t level, std::string_view key)
{
    return [&output, level, key](const GVZString& label, std::size_t depth) { output.line(level + depth, key, label); };
}

/// The lines of one sheet. A request that fails is an error, and the others are still made.
class SheetListing
{
public:
    SheetListing(Sheet& sheet, const GVZSection& section, Output& output)
        : m_sheet(sheet), m_section(section), m_output(output)
    {}

    void print(const Sheet::Texts& parameters)
    {
        m_output.line(0, "sheet", titleOf(m_section));
        // Stays E_FAIL when load() throws, so that the sheet counts as failed and its contents are
        // not asked for.
        HRESULT result = E_FAIL;
        attempt(u"load it", [&] { result = load(); });
        // Paper and properties are printed even after a failed load, while the contents need a
        // complete one.
        printDescription();
        if (SUCCEEDED(result))
            printContents();
        line("load", SUCCEEDED(result) ? u"complete" : result == E_ABORT ? u"aborted" : u"failed");
        // Comes after the contents, so that those are listed as loaded and not as the parameters
        // leave them.
        if (SUCCEEDED(result) && !parameters.empty())
            printStateAfter(parameters);

        // So that a package takes the memory of its largest sheet, and not that of all.
        m_sheet.section().clearScene();
        m_sheet.section().releaseInstanceTree();
    }

private:
    HRESULT load()
    {
        m_sheet.startLoad();
        // False means that the load still runs. After an interrupt the loop goes on until the load
        // has ended, so abortLoad() may be called in several turns, and finishLoad() is not
        // reached early.
        while (!m_sheet.waitForLoad(kProgressInterval)) {
            // An exception from showing the progress is ignored, as it would otherwise leave this
            // loop while the load is still running.
            if (interruptRequested())
                m_sheet.abortLoad();
            else
                ignoringFailure([&] { m_output.showProgress(m_sheet.progress()); });
        }
        return m_sheet.finishLoad();
    }

    void printDescription()
    {
        // The cast to a reference throws std::bad_cast for any other class, so a sheet's section
        // must be a GVZEVarnSection. One without a paper gets no such line.
        if (const GVZPaper* paper = dynamic_cast<const GVZEVarnSection&>(m_section).paper())
            line("paper", describePaper(*paper));
        attempt(u"read its properties", [&] {
            for (const auto& [name, value] : m_sheet.properties())
                line("property", name + u" = " + value);
        });
    }

    void printContents()
    {
        attempt(u"read its scene", [&] {
            // If this throws, nothing of the scene is printed, but the objects and markups below
            // are still tried.
            const EVarnSceneContents contents = m_sheet.contents();
            printData("font", contents.fonts);
            printData("stream", contents.streams);
            printData("image", contents.images);
            lines("layer", m_sheet.layerNames());
            lines("view", m_sheet.viewNames());
        });
        attempt(u"read its objects", [&] { m_sheet.walkObjects(outlinePrinter(m_output, 1, "object")); });
        attempt(u"read its markups", [&] { m_sheet.walkMarkups(outlinePrinter(m_output, 1, "markup")); });
    }

    void printStateAfter(const Sheet::Texts& parameters)
    {
        // Must be registered before the parameters are applied, or a command among them would go
        // unheard.
        m_sheet.listen<ExecuteCommandMessage>(
            [&output = m_output](const auto& message) { output.line(1, "command", message.command.view()); });
        attempt(u"apply the parameters", [&] { throwIfFailed(m_sheet.section().executeURLParameters(&parameters)); });
        attempt(u"read its state", [&] { lines("state", m_sheet.state()); });
    }

    template <class Data>
    void printData(std::string_view key, const std::vector<Data>& items)
    {
        for (const Data& item : items)
            line(key, describeData(item));
    }

    void line(std::string_view key, const GVZString& text) { m_output.line(1, key, text); }

    void lines(std::string_view key, const Sheet::Texts& texts)
    {
        for (const GVZString& text : texts)
            line(key, text);
    }

    /// Runs `request`, and reports what it throws and what the sheet has run into so far.
    template <class Request>
    void attempt(const char16_t* purpose, Request request)
    {
        try {
            request();
        } catch (...) {
            // The exception is logged and not printed at once, so that it follows the problems
            // that the sheet noted before it.
            m_sheet.problems().addError(GVZString(u"cannot ") + purpose + u": " + Host::describeCurrentException());
        }
        // take() empties the log, so a problem is reported once, after the first attempt that
        // finds it there.
        for (const Host::Problem& problem : m_sheet.problems().take()) {
            const GVZString text = placeOf(u"sheet", m_section) + problem.text;
            if (problem.severity == Host::Problem::Severity::kError)
                m_output.error(text);
            else
                m_output.warning(text);
        }
    }

    Sheet& m_sheet;
    const GVZSection& m_section;
    Output& m_output;
};

} // namespace

void listPackage(Host::Viewer& viewer, const std::vector<GVZString>& parameters, Output& output)
{
    output.line(0, "package", describePackage(viewer.identity()));
    for (const GVZString& problem : viewer.problems())
        output.error(u"package: " + problem);
    viewer.walkBookmarks(outlinePrinter(output, 0, "bookmark"));

    for (const Host::Viewer::Entry& entry : viewer.entries()) {
        if (interruptRequested())
            break;
        // Asked for at its turn and not in advance, since a section may be deleted while earlier
        // sheets are handled.
        const GVZSection* kept = entry.section();
        if (!kept) {
            // A handler deleted it, and what named it with it.
            output.error(u"a section is gone" + (entry.failure.empty() ? GVZString() : u": " + entry.failure));
            continue;
        }
        const GVZSection& section = *kept;
        if (entry.sheet) {
            SheetListing(*entry.sheet, section, output).print(parameters);
            continue;
        }
        // A global section gets no line of its own, but its failure is still reported below.
        if (!entry.global)
            output.line(0, "section", titleOf(section) + u" (" + section.type() + u")");
        if (!entry.failure.empty())
            output.error(placeOf(u"section", section) + entry.failure);
    }
    // Tested again, because an interrupt during the last sheet ends the loop without another test
    // at its top.
    if (interruptRequested())
        output.error(u"interrupted");
}

} // namespace SheetHost
