/*
 * Builds the test packages in memory by joining strings and handing them to PackageBuilder. A
 * Section collects resources, noting each one both for the builder and in a listing for its
 * descriptor, and sheet() or global() closes it into the form that the builder takes. The XML and
 * the drawings refer to one another by id and by node number, and Visit.cpp asks for some of the
 * same ids, numbers and layer names, so a change to one of these has to be made on both sides.
 */
#include "robustness/support/Packages.h"

#include "k2dtoolkit/Runs.h"
#include "support/Drawings.h"

namespace Robustness {

using namespace std::string_literals;
using TestSupport::PackageBuilder;

namespace {

// Nothing is escaped here, so a quote, an ampersand or an angle bracket in either text would break
// the XML around it.
std::string property(const std::string& name, const std::string& value)
{
    return "<Property name='" + name + "' value='" + value + "'/>";
}

std::string properties(const std::string& name, const std::string& value)
{
    return "<Properties>" + property(name, value) + "</Properties>";
}

/// Gathers one section. The manifest and the descriptor both list each of its resources.
class Section
{
public:
    // The name also becomes the title and the prefix of ids and paths, so two sections of one
    // package need different names.
    explicit Section(const std::string& name, std::string mimeSuffix = {})
        : m_section{.name = name, .title = name}, m_mimeSuffix(std::move(mimeSuffix))
    {}

    // `attributes` goes into the element as finished XML, for what just some kinds of resource
    // carry.
    Section& add(const std::string& element, const std::string& id, const std::string& role, const std::string& mime,
                 const std::string& content, const std::string& attributes = {})
    {
        const std::string href = m_section.name + "/" + id;
        // In section "a", the id "page" gives objectId 'apage' and href 'a/page'. The suffix goes
        // into this listing alone: with "-p" the descriptor says 'application/x-k2d-p', while the
        // record below keeps 'application/x-k2d'.
        m_listed += "<" + element + " objectId='" + m_section.name + id + "' role='" + role + "' mime='" + mime +
                    m_mimeSuffix + "' href='" + href + "' size='" + std::to_string(content.size()) + "' " + attributes +
                    "/>";
        m_section.resources.push_back({role, mime, href, content});
        return *this;
    }

    // The id "page" is fixed because childOf("page") names it as the parent, and Visit.cpp looks
    // up both 'apage' and 'a/page'.
    Section& drawing(const std::string& opcodes)
    {
        return add("GraphicResource", "page", "2d streaming graphics", "application/x-k2d",
                   TestSupport::kPasswordProbe + opcodes);
    }

    Section& fontAndImages()
    {
        // The canonical name is the one that the Font opcode in everyOpcode() uses, so the two
        // have to stay the same.
        add("FontResource", "font", "font", "application/x-font", "glyphs", "canonicalName='Boathouse Sans'");
        add("ImageResource", "site", "raster overlay", "image/png", "pixels");
        return add("ImageResource", "small", "thumbnail", "image/png", "few pixels", "extents='0 0 22.5 17.5'");
    }

    // The door sits on node 1 and its handle on node 2 of the drawing. The door draws its
    // properties from three places: its own name, the set with the maker, and the object 'type',
    // which is defined in the section that withGlobalSection() adds.
    Section& objectsAndMarkups()
    {
        add("Resource", "objects", "object definition", "text/xml",
            "<ObjectDefinition><Properties id='set'>" + property("Maker", "Joiner") +
                "</Properties><Instances><Instance id='door' object='type' nodes='1' children='handle'><Properties "
                "refs='set'>" +
                property("name", "Front door") + "</Properties></Instance><Instance id='handle' nodes='2'>" +
                properties("name", "Handle") + "</Instance></Instances></ObjectDefinition>",
            childOf("page"));
        // The markup has a node 1 of its own. The remark below belongs to that one, not to the
        // door's, because its parent is "review" and not "page".
        add("GraphicResource", "review", "2d vector markup", "application/x-k2d", "(Markup)(Node 1 0 0 9 9)");
        return add("Resource", "remarks", "markup object definition", "text/xml",
                   "<ObjectDefinition><Instances><Instance id='remark' nodes='1'><Properties>" +
                       property("name", "Too narrow") + property("Status", "Question") +
                       "</Properties></Instance></Instances></ObjectDefinition>",
                   childOf("review"));
    }

    // Puts an instance of the library's pump on node 3, which objectsAndMarkups() leaves free, so
    // that a sheet can have both. It needs withLibrary() on the same package, where the object
    // 'pump' is defined.
    Section& content()
    {
        add("Resource", "instances", "content definition", "text/xml",
            "<SectionContent><Instances><Instance id='" + m_section.name +
                "pump' renderableRef='pump' node='3'/></Instances></SectionContent>",
            "contentIds='c' " + childOf("page"));
        return add("ContentPresentationResource", "presentation", "content presentation", "text/xml",
                   "<ContentPresentation><Presentations><Presentation id='P'><Views><View id='V'><Nodes>"
                   "<Node id='1' label='Plant room'><Nodes><ReferenceNode id='2' label='Pump' "
                   "contentElementRefs='pump'/></Nodes></Node>"
                   "</Nodes></View></Views></Presentation></Presentations></ContentPresentation>");
    }

    PackageBuilder::Section sheet()
    {
        return described("Page plotOrder='1.5' name='Sheet " + m_section.name + "'",
                         "<Paper units='mm' width='841.5' height='594.25'/>" + properties("Scale", "1:100"));
    }

    PackageBuilder::Section global()
    {
        m_section.type = "com.brenmoor.gvz.eVarnGlobal";
        // The second name is deliberate: XML allows an attribute once per element, so this root is
        // read only by a parser that tolerates the repetition.
        return described("Global name='Boathouse' name='Repeated by old writers'",
                         "<Bookmark><Bookmark name='Plans'><Bookmark name='Ground floor'/></Bookmark></Bookmark>");
    }

private:
    // Has to join the name and the id just as add() does for objectId, or the child points at no
    // parent.
    std::string childOf(const std::string& id) const { return "parentObjectId='" + m_section.name + id + "'"; }

    PackageBuilder::Section described(const std::string& root, const std::string& children)
    {
        // The listing is copied at this moment, so sheet() or global() comes last in a chain. The
        // closing tag takes the root up to its first space: "Page plotOrder='1.5' ..." ends in
        // "</Page>".
        m_section.descriptor = "<" + root + ">" + children + "<Resources>" + m_listed + "</Resources></" +
                               root.substr(0, root.find(' ')) + ">";
        return m_section;
    }

    PackageBuilder::Section m_section;
    std::string m_mimeSuffix;
    std::string m_listed;
};

// Nodes 1, 2 and 3 are the ones whose properties sayObjects() asks for.
constexpr char kNodes[] = "(Node 1 0 0 10 10)(Node 2 20 20 30 30)(Node 3 40 40 50 50)";

std::string everyOpcode()
{
    // The suffix s turns the joined literals into one std::string, without which the + would add
    // two pointers. Each compressed run holds a layer of its own, "Notes" and "Doors", so a run
    // that is not unpacked shows up as a missing layer name.
    return R"((K2D V06.00)(Placement 0.25 0.5 0)(Font "Boathouse Sans")(View "Main entrance" 10.5 5 30 20.25))"
           R"((Property "Drawn by" "Somebody else")(Link "https://example.com/")(Layer "Outer walls"))"s +
           kNodes + "(Compressed zlib)" + TestSupport::zlibRun(R"((Layer "Notes" off))", /*withDictionary=*/true) +
           "}(Compressed lz)" + TestSupport::lzToken(R"((Layer "Doors"))") + TestSupport::lzToken("") +
           R"(}(Thumbnail "png" 2 1 4142))";
}

// Takes an lvalue and hands it back, so the caller has to keep the builder in a variable; a
// temporary does not bind.
PackageBuilder& withGlobalSection(PackageBuilder& package)
{
    return package.section(Section("global")
                               .add("Resource", "types", "object definition", "text/xml",
                                    "<ObjectDefinition><Objects><Object id='type'>" + properties("Width", "900") +
                                        "</Object></Objects></ObjectDefinition>")
                               .global());
}

PackageBuilder& withLibrary(PackageBuilder& package)
{
    // The href in the manifest and the name of the added file have to agree. The pump reaches its
    // class by way of the entity, and has the maker from the shared set besides its own flow.
    return package.manifestChildren("<Contents><Content href='c.content.xml'/></Contents>")
        .add("c.content.xml",
             "<Content><SharedProperties><Properties id='set'>" + property("Maker", "Foundry") +
                 "</Properties></SharedProperties><Classes><Class id='class'>" + properties("Kind", "Machine") +
                 "</Class></Classes><Features><Feature id='flange'/></Features>"
                 "<Entities><Entity id='entity' classRefs='class'/></Entities>"
                 "<Objects><Object id='pump' entityRef='entity' featureRefs='flange'><Properties refs='set'>" +
                 property("Flow", "2.5") +
                 "</Properties></Object></Objects><Groups><Group id='group' contentElementRefs='pump'/></Groups>"
                 "</Content>");
}

} // namespace

std::string drawingPackage()
{
    return PackageBuilder()
        .password(kPassword)
        .section(Section("a").drawing(everyOpcode()).fontAndImages().sheet())
        .bytes();
}

std::string objectsPackage()
{
    PackageBuilder package;
    return withGlobalSection(package).section(Section("a").drawing(kNodes).objectsAndMarkups().sheet()).bytes();
}

std::string contentPackage()
{
    // This package has both the other layout and a section with a MIME suffix; the remaining
    // packages use neither.
    PackageBuilder package(PackageBuilder::Layout::kGVZX);
    return withLibrary(package)
        .password(kPassword)
        .section(Section("a", "-p").drawing(kNodes).content().sheet())
        .bytes();
}

std::string largePackage(std::size_t sheets, std::size_t bulk)
{
    PackageBuilder package;
    // The library and the global section go in once, and the sheets share them: the door of each
    // refers to 'type', and its pump instance to 'pump'.
    withGlobalSection(withLibrary(package));
    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
        const std::string name = std::to_string(sheet);
        std::string opcodes = everyOpcode();
        for (std::size_t i = 0; i < bulk; ++i) {
            // Counting from 100 keeps the extra nodes clear of nodes 1 to 3. On sheet "2" the
            // first round adds property "100" with the value "2.100", a view "100" and node 100,
            // so that an answer taken from the wrong sheet differs.
            const std::string id = std::to_string(100 + i);
            opcodes += "(Property \"" + id + "\" \"" + name + "." + id + "\")(View \"" + id + "\" 0 0 1 1)(Node " + id +
                       " 0 0 1 1)";
        }
        package.section(Section(name).drawing(opcodes).fontAndImages().objectsAndMarkups().content().sheet());
    }
    return package.bytes();
}

} // namespace Robustness
