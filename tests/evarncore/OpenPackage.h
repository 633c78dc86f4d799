#pragma once

#include "evarncore/Internal.h"
#include "evarncore/loader/EVarnSectionLoader.h"
#include "host/viewer/Viewer.h"
#include "renderer/Scene.h"
#include "renderer/SceneContents.h"
#include "support/ComObjects.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/Listener.h"
#include "support/PackageBuilder.h"

#include <optional>

namespace TestSupport {

/// A resource as a descriptor lists it, with its content. Its href is "<section name>/<id>".
struct ResourceText
{
    std::string element;
    std::string id;
    std::string role;
    std::string mime;
    /// Without it the package lacks the entry.
    std::optional<std::string> content;
    std::string attributes = {};
    std::string children = {};
    /// The size that the descriptor claims; without it the content's.
    std::optional<std::string> claimedSize = {};
};

/// docs/stream-opcodes.md has the opcodes.
ResourceText graphics(std::string id, std::optional<std::string> opcodes, std::string role = "2d streaming graphics");
ResourceText image(std::string id, std::string role = "raster overlay", std::string attributes = {});
ResourceText font(std::string id, const std::string& canonicalName);
/// An object definition for the graphics `parentID`, of texts made by instance().
ResourceText objects(const std::string& parentID, const std::string& instances, std::string role = "object definition");
/// Labelled with its id; `properties` are texts made by property().
std::string instance(const std::string& id, const std::string& nodes, const std::string& properties = {});
std::string property(const std::string& name, const std::string& value, const std::string& category = {});

struct SectionText
{
    std::vector<ResourceText> resources = {};
    /// Made by property().
    std::string properties = {};
    /// Further children of the descriptor's root.
    std::string children = R"(<Paper units="mm" width="841" height="594"/>)";
};

struct PackageText
{
    /// Named "sheet1" and so on, titled "Sheet 1", with plot orders from 1.
    std::vector<SectionText> sheets;
    std::optional<SectionText> global = {};
    std::string manifestProperties = {};
    /// Unless empty, the children of the package's content document.
    std::string contentLibrary = {};
    bool temporaryDocument = false;
    /// Otherwise the sections are attached, and wait for deliver().
    bool delivered = true;
    bool withScenes = true;
};

/// A package in a viewer, with its sheets ready to load. At the end it tears them down, and fails the test if
/// a COM object or a temporary file is left.
///
///     OpenPackage sheet({graphics("plan", R"((Layer "Walls"))")});
///     ASSERT_EQ(sheet.load(), S_OK);
///     sheet->setBlackAndWhite();
///     EXPECT_EQ(sheet.contents().colorMode, EVarnColorMode::kBlackAndWhite);
class OpenPackage
{
public:
    explicit OpenPackage(const PackageText& text);
    /// One sheet of these resources.
    explicit OpenPackage(std::initializer_list<ResourceText> resources) : OpenPackage(PackageText{{{resources}}}) {}
    ~OpenPackage();

    /// Announces the manifest, and takes each section to ready.
    void deliver();
    /// Takes leave of a sheet, and deletes it.
    void destroySheet(std::size_t index = 0);

    ZrEVarnSection& sheet(std::size_t index = 0) const { return m_viewer->sheets().at(index).section(); }
    ZrEVarnSection* operator->() const { return &sheet(); }
    ZrEVarnGlobalSection& global() const { return *m_viewer->entries().front().global; }
    Host::Document& document() { return m_viewer->document(); }
    EVarnSectionLoaderData& loaderData(std::size_t index = 0) const;
    /// The resource of the first sheet with that id.
    GVZResource& resource(const GVZString& id) const;
    const TempFolder& folder() const { return m_folder; }

    /// A loader of fonts, graphics, images and markups.
    std::unique_ptr<EVarnSectionLoader> loader(std::size_t index = 0) const;
    /// Loads on the calling thread.
    HRESULT load(std::size_t index = 0) const { return loader(index)->_Load(); }
    EVarnScene& scene(std::size_t index = 0) const;
    EVarnSceneContents contents(std::size_t index = 0) const { return scene(index).Inspect(); }

    /// Hands the messages of one class on the first sheet, or on `dispatcher`, to a function. What that refers to must
    /// live as long as such messages come.
    template <class Message, class Function>
    void on(Function function, GVZAppMessageDispatcher* dispatcher = nullptr)
    {
        m_listeners.add<Message>(dispatcher ? *dispatcher : sheet(), function);
    }

    /// Notes what `describe` makes of each such message, for heard().
    template <class Message, class Describe>
    void note(Describe describe, GVZAppMessageDispatcher* dispatcher = nullptr)
    {
        on<Message>([this, describe](Message& message) { m_heard.push_back(describe(message)); }, dispatcher);
    }
    /// Notes the messages of a load and its errors, as "begin", "resource plan", "error 27 <detail>", "end E_FAIL"...
    void noteLoads();
    /// What was noted since the last call.
    std::vector<std::string> heard() { return std::exchange(m_heard, {}); }

private:
    void expectUndamaged() const;

    ComLeakCheck m_leakCheck;
    TempFolder m_folder;
    std::unique_ptr<GVZInputStream> m_bytes;
    std::vector<std::string> m_heard;
    Host::Listeners m_listeners;
    std::unique_ptr<Host::Viewer> m_viewer;
};

} // namespace TestSupport
