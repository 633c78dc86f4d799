#include "evarncore/EVarnCoreUtil.h"
#include "evarncore/ZrEVarnGlobalSection.h"
#include "evarncore/sheet/Bag.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "gvz/package/Section.h"

GVZSection& ZrEVarnSectionImp::_boundSection() const
{
    GVZSection* section = getToolkitSection();
    if (!section)
        throw GVZNullPointerException(u"No attached toolkit section");
    return *section;
}

HRESULT ZrEVarnSectionImp::getType(GVZString* type)
{
    return answer(type, [] { return GVZString(SectionType::kEVarn); });
}

HRESULT ZrEVarnSectionImp::getName(GVZString* name)
{
    return answer(name, [&] { return _boundSection().name(); });
}

HRESULT ZrEVarnSectionImp::getTitle(GVZString* title)
{
    return answer(title, [&] { return _boundSection().title(); });
}

HRESULT ZrEVarnSectionImp::setTitle(GVZString title)
{
    return guarded([&] {
        _boundSection().setTitle(title);
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::getPlotOrder(double* plotOrder)
{
    return answer(plotOrder, [&] { return _boundSection().plotOrder(); });
}

HRESULT ZrEVarnSectionImp::getProperties(PropertyIterator** properties)
{
    return answer(properties, [&] { return m_properties.snapshot().release(); });
}

HRESULT ZrEVarnSectionImp::isClassic(VARIANT_BOOL* classic)
{
    return answer(classic, [&] { return variantBool(isFromClassic()); });
}

bool ZrEVarnSectionImp::isFromClassic()
{
    return m_properties.hasHidden(u"_From_Classic");
}

HRESULT ZrEVarnSectionImp::isLoaded(bool* loaded)
{
    return answer(loaded, [&] { return m_state.has(SectionState::kLoaded); });
}

HRESULT ZrEVarnSectionImp::setHostData(void* data)
{
    m_hostData = data;
    return S_OK;
}

HRESULT ZrEVarnSectionImp::getHostData(void** data)
{
    return answer(data, [&] { return m_hostData; });
}

HRESULT ZrEVarnSectionImp::getGlobalSection(ZrEVarnGlobalSection** section)
{
    return answer(section, [&] { return dynamic_cast<ZrEVarnGlobalSection*>(getGlobalSection()); });
}

void ZrEVarnSectionImp::clearGlobalSection()
{
    // The sheet's own form of this operation refuses null.
    GVZAppSection::associateGlobalSection(nullptr); // NOLINT(bugprone-parent-virtual-call)
}

HRESULT ZrEVarnSectionImp::getLinks(IDispatch** links)
{
    return _getBagItem(EVarnCoreUtil::kLINKS, links);
}

HRESULT ZrEVarnSectionImp::getLayers(IDispatch** layers)
{
    return _getBagItem(EVarnCoreUtil::kLAYERS, layers);
}

HRESULT ZrEVarnSectionImp::getViews(IDispatch** views)
{
    return _getBagItem(EVarnCoreUtil::kVIEWS, views);
}

HRESULT ZrEVarnSectionImp::getObjectNodes(IDispatch** nodes)
{
    return _getBagItem(EVarnCoreUtil::kOBJECTNODES, nodes);
}

HRESULT ZrEVarnSectionImp::_getBagItem(const CComBSTR& key, IDispatch** item) const noexcept
{
    if (!item)
        return E_INVALIDARG;
    return guarded([&] {
        if (const CComPtr<IDispatch> found = bagItem<IDispatch>(m_bag, key))
            found.assignTo(item);
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::getPaper(IZrPaper** paper)
{
    if (!paper)
        return E_INVALIDARG;
    if (!m_paper)
        return E_FAIL;
    m_paper.assignTo(paper);
    return S_OK;
}

HRESULT ZrEVarnSectionImp::setPaperCurrent(bool current)
{
    m_paperCurrent = current;
    return S_OK;
}

HRESULT ZrEVarnSectionImp::getSceneVariant(VARIANT* scene)
{
    if (!scene)
        return E_INVALIDARG;
    if (!m_scene)
        return E_FAIL;
    *scene = CComVariant::byReference(m_scene.get());
    return S_OK;
}
