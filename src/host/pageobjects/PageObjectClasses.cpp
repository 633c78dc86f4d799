/*
 * Registers a function that makes each page object class under its CLSID, and makes the scene host
 * that gives scenes their toolkit provider. The registrations are collected in m_registrations by
 * the constructor.
 */
#include "host/pageobjects/PageObjectClasses.h"

#include "host/pageobjects/Collection.h"
#include "host/pageobjects/Font.h"
#include "host/pageobjects/LayersConverter.h"
#include "host/pageobjects/PageView.h"
#include "host/pageobjects/Paper.h"
#include "host/pageobjects/Resource.h"
#include "k2dtoolkit/ClassFactory.h"

namespace Host {
namespace {

// Gives every class a maker of the same signature, whatever interface the class implements.
template <class Object>
CComPtr<IUnknown> make()
{
    return makeComObject<Object>().template as<IUnknown>();
}

class ToolkitProvider final : public ZrToolkitProvider
{
public:
    // Points into this object, so the factory is good only as long as the provider is.
    KT_Class_Factory* getClassFactory() override { return &m_factory; }

private:
    KT_Class_Factory m_factory;
};

class SceneHost final : public ComObject<IZrSceneHost>
{
public:
    HRESULT get_ToolkitProvider(VARIANT* provider) override
    {
        // Not a member: scenes outlive the object that they were made with.
        static ToolkitProvider shared;
        // The variant refers to the provider as a ZrToolkitProvider, hence the cast from the
        // derived class.
        return returnValue(provider, CComVariant::byReference(static_cast<ZrToolkitProvider*>(&shared)));
    }
};

} // namespace

PageObjectClasses::PageObjectClasses()
{
    m_registrations.emplace_back(CLSID_ZrCollection, make<Collection>);
    m_registrations.emplace_back(CLSID_ZrPaper, make<Paper>);
    m_registrations.emplace_back(CLSID_ZrPageView, make<PageView>);
    m_registrations.emplace_back(CLSID_ZrLayersConverter, make<LayersConverter>);
    m_registrations.emplace_back(CLSID_ZrFont, make<Font>);
    m_registrations.emplace_back(CLSID_ZrResource, make<PlainResource>);
    m_registrations.emplace_back(CLSID_ZrFontResource, make<FontResource>);
    // The same template serves both graphics and images, with the image interface named in the
    // second case.
    m_registrations.emplace_back(CLSID_ZrGraphicResource, make<GraphicResource<>>);
    m_registrations.emplace_back(CLSID_ZrImageResource, make<GraphicResource<IZrImageResource>>);
}

CComPtr<IZrSceneHost> makeSceneHost()
{
    return makeComObject<SceneHost>();
}

} // namespace Host
