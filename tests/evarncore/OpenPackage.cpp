/*
 * Turns a short text description of a package into a real one in memory, opens it in a host viewer
 * and gives tests access to its sheets, resources, loaders and scenes. The helper functions
 * describe single resources, packageOf puts them together with a manifest, and the constructor
 * hands the resulting bytes to the viewer. Damage is checked on opening and again after each
 * delivery, and the destructor checks that closing the sheets leaves no temporary files.
 */
#include "evarncore/OpenPackage.h"

#include "evarncore/messages/LoadMessages.h"
#include "evarncore/messages/ProblemMessages.h"
#include "gvz/package/Section.h"

namespace TestSupport {
namespace {

// Indexes count from 0 and names from 1: resource "plan" of sheet 0 is stored as "sheet1/plan".
std::string sheetName(std::size_t index)
{
    return "sheet" + std::to_string(index + 1);
}

// The texts go into the XML as they are, without escaping, so an apostrophe in an attribute value
// would break the descriptor. On the other hand this lets a test add attributes and child elements
// of its own.
void addSection(PackageBuilder& builder, const char16_t* type, const std::string& name, const std::string& root,
                const std::string& rootAttributes, const SectionText& text)
{
    std::string listed;
    for (const ResourceText& resource : text.resources) {
        const std::string href = name + "/" + resource.id;
        listed += "<" + resource.element + " objectId='" + resource.id + "' role='" + resource.role + "' mime='" +
                  resource.mime + "' href='" + href + "' size='" +
                  resource.claimedSize.value_or(std::to_string(resource.content.value_or("").size())) + "' " +
                  resource.attributes + ">" + resource.children + "</" + resource.element + ">";
        // A resource without content is still listed, with size 0 unless another is claimed, but
        // gets no entry in the package. Tests use this to make a load fail at a chosen resource.
        if (resource.content)
            builder.add(href, *resource.content);
    }
    builder.section({.type = utf8(type),
                     .name = name,
                     .descriptor = "<" + root + " " + rootAttributes + "><Properties>" + text.properties +
                                   "</Properties>" + text.children + "<Resources>" + listed + "</Resources></" + root +
                                   ">"});
}

std::string packageOf(const PackageText& text)
{
    PackageBuilder builder;
    std::string manifestChildren = "<Properties>" + text.manifestProperties + "</Properties>";
    // The manifest refers to the content library by the same name under which it is stored, so the
    // two must be changed together.
    if (!text.contentLibrary.empty()) {
        manifestChildren += "<Contents><Content href='c.content.xml'/></Contents>";
        builder.add("c.content.xml", "<Content>" + text.contentLibrary + "</Content>");
    }
    builder.manifestChildren(manifestChildren);
    if (text.global)
        addSection(builder, SectionType::kEVarnGlobal, "global", "Global", "", *text.global);
    for (std::size_t i = 0; i < text.sheets.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        addSection(builder, SectionType::kEVarn, sheetName(i), "Page",
                   "name='Sheet " + number + "' plotOrder='" + number + "'", text.sheets[i]);
    }
    return builder.bytes();
}

// A code that isn't listed is written as a signed decimal, so failures come out negative:
// E_OUTOFMEMORY reads "-2147024882".
std::string nameOf(HRESULT result)
{
    const std::map<HRESULT, std::string> names = {
        {S_OK, "S_OK"}, {E_FAIL, "E_FAIL"}, {E_ABORT, "E_ABORT"}, {E_INVALIDARG, "E_INVALIDARG"}};
    return names.contains(result) ? names.at(result) : std::to_string(result);
}

} // namespace

ResourceText graphics(std::string id, std::optional<std::string> opcodes, std::string role)
{
    return {"GraphicResource", std::move(id), std::move(role), "application/x-k2d", std::move(opcodes)};
}

ResourceText image(std::string id, std::string role, std::string attributes)
{
    // `id` is copied, not moved, because the content later in the same list is built from it, and
    // the elements are evaluated from left to right.
    return {"ImageResource", id, std::move(role), "image/png", "pixels of " + id, std::move(attributes)};
}

ResourceText font(std::string id, const std::string& canonicalName)
{
    return {
        "FontResource", id, "font", "application/x-font", "glyphs of " + id, "canonicalName='" + canonicalName + "'"};
}

// The definition finds its graphics through parentObjectId, not through its own id:
// objects("plan", ...) makes "plan-objects" with the parent "plan".
ResourceText objects(const std::string& parentID, const std::string& instances, std::string role)
{
    return {"Resource",
            parentID + "-objects",
            std::move(role),
            "text/xml",
            "<ObjectDefinition><Instances>" + instances + "</Instances></ObjectDefinition>",
            "parentObjectId='" + parentID + "'"};
}

// The name property repeats the id, so the label of instance("Door", "1") reads "Door".
std::string instance(const std::string& id, const std::string& nodes, const std::string& properties)
{
    return "<Instance id='" + id + "' nodes='" + nodes + "'><Properties>" + property("name", id) + properties +
           "</Properties></Instance>";
}

std::string property(const std::string& name, const std::string& value, const std::string& category)
{
    return "<Property name='" + name + "' value='" + value + "' category='" + category + "'/>";
}

// The viewer is built from *m_bytes, so m_bytes has to be declared before m_viewer in the class;
// members are initialised in the order of their declaration.
OpenPackage::OpenPackage(const PackageText& text)
    : m_bytes(streamOver(packageOf(text))),
      m_viewer(std::make_unique<Host::Viewer>(*m_bytes, GVZString(),
                                              Host::ViewerOptions{.temporaryDocument = text.temporaryDocument,
                                                                  .withScenes = text.withScenes,
                                                                  .delivered = text.delivered}))
{
    expectUndamaged();
}

OpenPackage::~OpenPackage()
{
    // Sheets are closed first, because the check for temporary files is about what is left once
    // they are gone.
    for (const Host::Sheet& sheet : m_viewer->sheets())
        m_viewer->close(sheet);
    EXPECT_THAT(m_folder.temporaryFiles(), testing::IsEmpty());
}

void OpenPackage::deliver()
{
    m_viewer->deliver();
    expectUndamaged();
}

void OpenPackage::expectUndamaged() const
{
    // Comparing the text with an empty one, instead of testing for emptiness, makes a failed check
    // print the reason.
    for (const Host::Viewer::Entry& entry : m_viewer->entries())
        EXPECT_EQ(entry.failure.toUTF8(), "");
}

void OpenPackage::destroySheet(std::size_t index)
{
    m_viewer->close(m_viewer->sheets().at(index));
}

EVarnSectionLoaderData& OpenPackage::loaderData(std::size_t index) const
{
    return dynamic_cast<EVarnSectionLoaderData&>(sheet(index));
}

// Looks only in the sheet that sheet() gives by default. An unknown id throws, so tests can use
// the result without a null check.
GVZResource& OpenPackage::resource(const GVZString& id) const
{
    GVZResource* found = sheet().getToolkitSection()->findResourceByObjectID(id);
    if (!found)
        throw GVZDoesNotExistException(id.view());
    return *found;
}

std::unique_ptr<EVarnSectionLoader> OpenPackage::loader(std::size_t index) const
{
    // setRoles takes a pointer, so the list is static and stays alive however long a loader is
    // kept.
    static const std::vector<GVZString> kRoles = {
        Role::kFont,           Role::kGraphics2D,   Role::kVectorOverlay2D, Role::kRasterOverlay,
        Role::kVectorMarkup2D, Role::kRasterMarkup, Role::kThumbnail,       Role::kContentPresentation};
    auto made = std::make_unique<EVarnSectionLoader>(&loaderData(index));
    made->setRoles(&kRoles);
    return made;
}

EVarnScene& OpenPackage::scene(std::size_t index) const
{
    // The variant gives up its reference on return. The scene returned is therefore not owned by
    // the caller and lasts only while something else, such as the sheet, holds it.
    CComVariant variant;
    throwIfFailed(sheet(index).getSceneVariant(&variant));
    return *referencedObject<EVarnScene>(variant);
}

// Turns each load message into one line of text, such as "resource plan" or "end E_FAIL", so a
// test can compare a whole load with a list of strings. It has to be called before the load, as
// earlier messages leave no line.
void OpenPackage::noteLoads()
{
    note<SectionLoadBeginMessage>([](auto&) { return "begin"; });
    note<ContentPresentationDataAvailableMessage>([](auto&) { return "presentation"; });
    note<ResourceLoadBeginMessage>([](auto& message) { return "resource " + message.resource->objectID().toUTF8(); });
    note<SectionLoadPrivateDataMessage>([](auto& message) { return "private " + nameOf(message.result); });
    note<SectionLoadEndMessage>([](auto& message) { return "end " + nameOf(message.result); });
    note<SectionLoadCompleteMessage>([](auto& message) { return "complete " + nameOf(message.result); });
    note<EVarnErrorMessage>([](auto& message) {
        // A renderer error is noted by its code alone; for other origins the detail text is added.
        return message.origin == ProblemMessage::kRenderer
                   ? "renderer error " + std::to_string(message.code)
                   : "error " + std::to_string(message.code) + " " + message.detail->text.toUTF8();
    });
}

} // namespace TestSupport
