#include "hostile/Plans.h"

#include "evarncore/K2DObservableCacheImpl.h"
#include "gvz/package/Role.h"
#include "objectframework/InstanceTree.h"
#include "objectframework/ObservableFactory.h"
#include "objectframework/PropertiesCollector.h"
#include "robustness/support/Visit.h"
#include "support/Drawings.h"
#include "support/Files.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace Hostile {

using namespace ObjectFramework;
using TestSupport::PackageBuilder;

namespace {

constexpr char kDrawing[] = "(Node 1 0 0 9 9)   ";

/// Deflate blocks that refer to nothing before them and end on a whole byte, so that they can be strung together.
std::string deflatedPiece(std::string plain)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2_(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                            ZLIB_VERSION, sizeof stream),
              Z_OK);
    std::string data(2 * plain.size() + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(data.data());
    stream.avail_out = static_cast<uInt>(data.size());
    EXPECT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
    data.resize(stream.total_out);
    deflateEnd(&stream);
    return data;
}

/// A truthful entry, made without ever holding its content.
TestSupport::ZipEntry entryOf(const Flood& flood)
{
    std::string data;
    uLong crc = 0;
    std::size_t size = 0;
    const auto append = [&](const std::string& plain, std::size_t times) {
        const std::string piece = deflatedPiece(plain);
        const uLong pieceCRC = crc32_z(0, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
        for (std::size_t i = 0; i < times; ++i) {
            data += piece;
            crc = crc32_combine(crc, pieceCRC, static_cast<z_off_t>(plain.size()));
            size += plain.size();
        }
    };
    const std::string block = numbered(flood.unit, (1 << 18) / flood.unit.size());
    append(flood.start, 1);
    append(block, flood.bytes / block.size() + 1);
    append(flood.end, 1);
    return {.name = flood.entry,
            .recordedCRC = static_cast<std::uint32_t>(crc),
            .recordedSize = static_cast<std::uint32_t>(size),
            .rawData = data + TestSupport::deflated("")};
}

std::string within(const std::string& open, const std::string& text, const std::string& close)
{
    return text.empty() ? text : open + text + close;
}

/// Asks questions, and gathers their answers and their errors.
class Inquiry
{
public:
    void count(const char* what, const std::function<std::size_t()>& ask)
    {
        try {
            if (const std::size_t found = ask())
                m_counts += " " + std::to_string(found) + " " + what;
        } catch (...) {
            noteError(what, Host::describeCurrentException());
        }
    }

    void countLabels(const char* what, const std::function<void(const Host::OutlineVisitor&)>& walk)
    {
        count(what, [&] {
            std::size_t labels = 0;
            walk([&](const GVZString&, std::size_t) { ++labels; });
            return labels;
        });
    }

    void noteError(const std::string& what, const GVZString& error) { m_errors += what + ": " + error.toUTF8() + "; "; }
    std::string text() const { return m_errors + "holds" + m_counts; }

private:
    std::string m_errors;
    std::string m_counts;
};

void inquire(Host::Sheet& sheet, Inquiry& inquiry)
{
    ZrEVarnSection& section = sheet.section();
    inquiry.count("bytes", [&] { return SUCCEEDED(sheet.load()) ? sheet.contents().streams.at(0).size : 0; });
    inquiry.count("fonts", [&] { return sheet.contents().fonts.size(); });
    inquiry.count("thumbnail", [&] {
        GVZString path;
        throwIfFailed(section.getThumbnailFile(&path));
        return path.empty() ? 0 : 1;
    });
    inquiry.countLabels("objects", [&](const auto& visit) { sheet.walkObjects(visit); });
    inquiry.countLabels("nodes", [&](const auto& visit) {
        if (const auto tree = ObservableFactory::InstanceTreeBuilder::Build(section.getToolkitSection(),
                                                                            GVZToolkit::Role::kContentDefinition, u"P",
                                                                            {}, section.getObservableCache()))
            Host::walkOutline(*tree, visit);
    });
    inquiry.count("properties", [&] {
        ObservableUtility::PropertiesCollector collector;
        ObservableUtility().getProperties(section.getObservableCache()->findByNode(u"apage", 1), &collector);
        return collector.getProperties().size();
    });
    for (const Host::Problem& problem : sheet.problems().take())
        inquiry.noteError("problem", problem.text);
}

} // namespace

std::string Plans::bytes(Layout layout) const
{
    PackageBuilder::Section sheet{.name = "a"};
    std::string listed;
    const auto list = [&](const std::string& element, const std::string& role, const std::string& mime,
                          const std::string& href, const std::string& attributes, const std::string& content) {
        if (content.empty())
            return;
        listed += "<" + element + " role='" + role + "' mime='" + mime + "' href='" + href + "' " + attributes + "/>";
        sheet.resources.push_back({role, mime, href, content});
    };
    const std::string drawn = " parentObjectId='" + drawingID + "'";
    list("GraphicResource", "2d streaming graphics", "application/x-k2d", drawingHref,
         "objectId='" + drawingID + "' size='" + drawingSize + "'", kDrawing);
    list("FontResource", "font", "application/x-font", "a/font", "canonicalName='Sans' size='1'", font);
    list("ImageResource", "thumbnail", "image/png", "a/thumbnail", "", thumbnail);
    list("Resource", "object definition", "text/xml", "a/objects", "objectId='o'" + drawn,
         within("<ObjectDefinition>", objects, "</ObjectDefinition>"));
    list("Resource", "content definition", "text/xml", "a/instances", "objectId='i' contentIds='c'" + drawn,
         within("<SectionContent><Instances>", instances, "</Instances></SectionContent>"));
    list("ContentPresentationResource", "content presentation", "text/xml", "a/nodes", "objectId='p'",
         within("<ContentPresentation><Presentations><Presentation id='P'><Views><View id='V'><Nodes>", nodes,
                "</Nodes></View></Views></Presentation></Presentations></ContentPresentation>"));
    sheet.descriptor = prolog + "<Page>" + page + "<Resources>" + listed + "</Resources></Page>";
    sheet.resources.insert(sheet.resources.end(), unlisted.begin(), unlisted.end());

    PackageBuilder package(layout);
    package.section(std::move(sheet)).section(TestSupport::sheetDrawing("b", kDrawing));
    if (!bookmarks.empty()) {
        package.section({.type = "com.brenmoor.gvz.eVarnGlobal",
                         .name = "global",
                         .descriptor = "<Global><Bookmark>" + bookmarks + "</Bookmark></Global>"});
    }
    if (!library.empty() || !contents.empty()) {
        package.manifestChildren("<Contents><Content href='c.content.xml'/>" + contents + "</Contents>")
            .add("c.content.xml", "<Content>" + library + "</Content>");
    }
    if (!packagePresentations.empty()) {
        package.manifestChildren("<Presentations href='p.presentations.xml'/>");
        if (packagePresentations != "-")
            package.add("p.presentations.xml", "<ContentPresentation>" + packagePresentations);
    }
    if (flood)
        package.add(entryOf(*flood));
    return package.bytes();
}

std::string outcomeOf(const std::string& package)
{
    const TestSupport::TempFolder folder;
    Inquiry inquiry;
    {
        Host::Viewer viewer(folder.write("package.gvz", package));
        for (const GVZString& problem : viewer.problems())
            inquiry.noteError("package", problem);
        inquiry.countLabels("bookmarks", [&](const auto& visit) { viewer.walkBookmarks(visit); });
        inquire(viewer.sheets().at(0), inquiry);

        Host::Sheet& sound = viewer.sheets().at(1);
        EXPECT_EQ(sound.load(), S_OK);
        EXPECT_EQ(sound.contents().nodes.size(), 1u);
    }
    EXPECT_TRUE(folder.temporaryFiles().empty());
    return inquiry.text();
}

std::string numbered(std::string_view item, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        for (const char c : item) {
            if (c == '#' || c == '+')
                text += std::to_string(c == '#' ? i : i + 1);
            else
                text += c;
        }
    }
    return text;
}

std::string nested(std::string_view open, std::string_view close, std::size_t depth)
{
    return numbered(open, depth) + numbered(close, depth);
}

} // namespace Hostile
