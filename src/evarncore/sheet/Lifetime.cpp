#include "evarncore/messages/SectionMessages.h"
#include "evarncore/sheet/ResourceObjects.h"
#include "evarncore/sheet/ZrEVarnSectionImp.h"
#include "pageobjects/SceneHost.h"
#include "platform/com/Activation.h"
#include "platform/windows/DebugOutput.h"

#include <array>
#include <cstdio>

namespace {

std::uint32_t nextToken() noexcept
{
    static std::atomic<std::uint32_t> last = 0;
    return ++last;
}

KT_Class_Factory* classFactoryOf(IUnknown* sceneHost)
{
    const auto host = queryInterface<IZrSceneHost>(sceneHost);
    CComVariant variant;
    if (!host || FAILED(host->get_ToolkitProvider(&variant)))
        return nullptr;
    auto* provider = referencedObject<ZrToolkitProvider>(variant);
    return provider ? provider->getClassFactory() : nullptr;
}

} // namespace

// Whether the document is a temporary one matters only to the choice of the relay.
ZrEVarnSection* ZrEVarnSection::create(bool /*temporaryDocument*/) noexcept
{
    try {
        return std::make_unique<ZrEVarnSectionImp>().release();
    } catch (...) {
        return nullptr;
    }
}

ZrEVarnSectionImp::ZrEVarnSectionImp()
    : m_token(nextToken()),
      m_receiver(std::make_unique<EVarnSectionReceiver>(*this)),
      m_observableCache(std::make_unique<K2DObservableCacheImpl>())
{
    registerMessageHandler(handlerOf<GVZAppEVarnGlobalSectionReadyMessage>(*this));
    if (SUCCEEDED(makeKeyedCollection(m_bag)))
        m_state.set(SectionState::kComObjectsCreated);
    // A host may do without papers; but where it has them, a sheet without one would load at the wrong size.
    if (createInstance(CLSID_ZrPaper, m_paper) == E_OUTOFMEMORY)
        throw std::bad_alloc();
}

ZrEVarnSectionImp::~ZrEVarnSectionImp()
{
    ignoringFailure([&] { dispatch(SectionDestructionMessage(m_token)); });
    release();
    _notifyOwnersOfDeletion();
}

HRESULT ZrEVarnSectionImp::release()
{
    m_paper.reset();
    m_view.replace({});
    m_bag.reset();
    m_resourceCollection.replace(nullptr);
    _dropHighlight();
    m_pendingFonts.clear();
    destroyScene();
    m_receiver.reset();
    m_thumbnail.deleteFiles();
    m_observableCache.reset();
    for (SheetTree* tree : {&m_markupTree, &m_standardTree}) {
        const std::lock_guard held(tree->lock);
        tree->release();
    }
    return S_OK;
}

HRESULT ZrEVarnSectionImp::createScene(IUnknown* sceneHost)
{
    if (m_scene)
        return S_OK;
    return guarded([&] {
        KT_Class_Factory* factory = classFactoryOf(sceneHost);
        if (!factory)
            return E_FAIL;
        auto scene = std::make_unique<EVarnScene>(m_bag.get(), factory);
        const HRESULT created = scene->Create();
        if (SUCCEEDED(created)) {
            scene->SetSceneReceiver(m_receiver.get());
            _replaceScene(std::move(scene));
        }
        return created;
    });
}

HRESULT ZrEVarnSectionImp::createSceneWithFactory(KT_Class_Factory* factory)
{
    if (!factory)
        return E_FAIL;
    return guarded([&] {
        destroyScene();
        auto scene = std::make_unique<EVarnScene>(m_bag.get(), factory);
        scene->SetSceneReceiver(m_receiver.get());
        _replaceScene(std::move(scene));
        return S_OK;
    });
}

HRESULT ZrEVarnSectionImp::destroyScene()
{
    if (!m_scene)
        return S_FALSE;
    _replaceScene(nullptr);
    _dropHighlight();
    // Otherwise the next load would take a new, empty scene for a loaded one, and its numbers for those of this one.
    m_state.clear(SectionState::kLoaded);
    m_streams.clear();
    return S_OK;
}

void ZrEVarnSectionImp::_replaceScene(std::unique_ptr<EVarnScene> scene)
{
    {
        const std::lock_guard held(m_state);
        m_scene.swap(scene);
    }
    // The scene takes locks of its own as it goes, which must not be taken under the sheet's.
    scene.reset();
}

bool ZrEVarnSectionImp::_expectScene(const std::source_location& where) const noexcept
{
    if (!m_scene) {
        std::array<char, 96> text{};
        std::snprintf(text.data(), text.size(), "Line %d in ZrEVarnSectionImp found the m_scene pointer was NULL!\n",
                      static_cast<int>(where.line()));
        OutputDebugStringA(text.data());
    }
    return m_scene != nullptr;
}
