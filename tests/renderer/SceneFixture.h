/*
 * Sets up a scene with a keyed bag, a class factory, a scripted resource and a receiver that turns
 * reports into lines of text. A test passes bytes to add(), then compares the log's lines, what
 * Inspect() returns, or the collections that the scene has placed in the bag. The callbacks of the
 * log run inside the scene's own call, so through them a test can act in the middle of a load.
 */
#pragma once

#include "host/pageobjects/PageObjectClasses.h"
#include "k2dtoolkit/ClassFactory.h"
#include "pageobjects/Property.h"
#include "renderer/Canvas.h"
#include "renderer/Scene.h"
#include "renderer/SceneContents.h"
#include "renderer/SceneNotify.h"
#include "support/AttachedResource.h"
#include "support/ScriptedResource.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

/// Writes down what a scene reports.
struct ReportLog final : EVarnSceneNotify
{
    HRESULT OnProgress(std::uint32_t count) override
    {
        // Progress stays out of `lines`, so a test can compare the whole log without regard to how
        // many pieces the stream came in.
        onProgress(count);
        return S_OK;
    }
    HRESULT OnThumbnail(VARIANT variant) override
    {
        // The image data is taken with its stated size, as it may hold zero bytes. Two bytes JK
        // give "thumbnail png 3x2 JK".
        const auto& image = *referencedObject<EVarnThumbnail>(variant);
        return note("thumbnail " + utf8(bstrView(image.extension)) + " " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " " +
                    std::string(static_cast<const char*>(image.bytes), image.size));
    }
    HRESULT OnSectionProperty(IZrProperty* property) override
    {
        std::string line = "property";
        for (const auto getter : {&IZrProperty::get_Name, &IZrProperty::get_Value, &IZrProperty::get_Category,
                                  &IZrProperty::get_Type, &IZrProperty::get_Units})
            line += "|" + textFrom(property, getter);
        return note(line);
    }
    HRESULT OnLayerChanged(BSTR name, bool visible) override
    {
        return note((visible ? "shown " : "hidden ") + utf8(bstrView(name)));
    }
    HRESULT OnViewChanged(ZrViewKind, double, double, double, double, BSTR name) override
    {
        return note("view " + utf8(bstrView(name)));
    }
    HRESULT OnK2dVisibility(std::uint32_t number) override { return note("markup " + std::to_string(number)); }
    HRESULT OnError(std::uint32_t code, VARIANT detail) override { return problem("error ", code, detail); }
    HRESULT OnWarning(std::uint32_t code, VARIANT detail) override { return problem("warning ", code, detail); }
    HRESULT OnDisablePageCache() override { return note("no cache"); }

    HRESULT problem(const std::string& kind, std::uint32_t code, const VARIANT& detail)
    {
        // A detail that is not a string is read as a float, which gives lines such as "warning 23
        // 6.5".
        return note(kind + std::to_string(code) + " " +
                    (detail.vt == VT_BSTR ? utf8(bstrView(detail.bstrVal)) : testing::PrintToString(detail.fltVal)));
    }
    HRESULT note(std::string line)
    {
        lines.push_back(std::move(line));
        // The line is stored before the callback runs, so a callback that destroys the scene still
        // leaves its report last in the log. It gets a reference into `lines`, which the next
        // report may invalidate.
        onNote(lines.back());
        return S_OK;
    }

    std::vector<std::string> lines;
    // The defaults do nothing but must be there, since calling an empty std::function throws.
    std::function<void(std::uint32_t)> onProgress = [](std::uint32_t) {};
    /// Hears each report but progress, once it has been written down.
    std::function<void(const std::string&)> onNote = [](const std::string&) {};
};

/// A created scene with a page begun.
class SceneFixture : public testing::Test
{
protected:
    SceneFixture()
    {
        m_bag->put_Keyed(VARIANT_TRUE);
        m_resource.setHRef(u"page.k2d");
        // A fatal ASSERT cannot be used in a constructor, so a failure here is noted and the test
        // runs on.
        EXPECT_EQ(m_scene->Create(), S_OK);
        m_scene->SetSceneReceiver(&m_log);
        m_scene->BeginPage();
    }

    /// Hands the scene `m_resource` with these bytes.
    HRESULT add(std::string bytes)
    {
        m_resource.bytes = std::move(bytes);
        const auto object = attachedResource(CLSID_ZrGraphicResource, m_resource);
        return m_scene->AddK2d(object.as<IZrGraphicResource>().get(), &m_number, nullptr);
    }

    /// Such as "A B-" for a visible A and a hidden B.
    std::string layers() const
    {
        std::string list;
        for (const auto& layer : m_scene->Inspect().layers)
            list += (list.empty() ? "" : " ") + utf8(layer.name) + (layer.visible ? "" : "-");
        return list;
    }

    CComPtr<IZrCollection> listed(std::u16string_view name) const
    {
        return itemByKey<IZrCollection>(m_bag.get(), name);
    }

    // Members are destroyed in reverse order: the scene goes before the bag, log and factory whose
    // addresses it was given, and the leak check goes last.
    ComLeakCheck m_leaks;
    Host::PageObjectClasses m_classes;
    KT_Class_Factory m_factory;
    ReportLog m_log;
    ScriptedResource m_resource;
    CComPtr<IZrCollection> m_bag = created<IZrCollection>(CLSID_ZrCollection);
    std::unique_ptr<EVarnScene> m_scene = std::make_unique<EVarnScene>(m_bag.get(), &m_factory);
    std::uint32_t m_number = 0;
};

} // namespace TestSupport
