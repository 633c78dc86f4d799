/*
 * Loads one section on a worker thread and gathers its messages into a result, a progress figure
 * and a list of problems. startLoad() joins the worker before it and starts a new loader; the
 * handlers that the constructor registers fill the members, and finishLoad() waits and reads the
 * result. m_placeLock guards what noteProblem() knows of the current resource, m_loaderLock the
 * loader pointer. The queries at the end ask the section and throw when it fails.
 */
#include "host/viewer/Sheet.h"

#include "evarncore/loader/EVarnSectionLoader.h"
#include "evarncore/messages/LoadMessages.h"
#include "evarncore/messages/ProblemMessages.h"
#include "gvz/package/Property.h"
#include "gvz/package/Resource.h"
#include "gvz/package/Role.h"
#include "pageobjects/Collection.h"
#include "pageobjects/Layer.h"
#include "pageobjects/PageView.h"
#include "renderer/Scene.h"
#include "renderer/SceneNotify.h"

namespace Host {

using namespace GVZToolkit;

namespace {

template <class Item>
Sheet::Texts namesIn(ZrEVarnSection& section, HRESULT (ZrEVarnSection::*getCollection)(IDispatch**))
{
    CComPtr<IDispatch> found;
    throwIfFailed((section.*getCollection)(found.put()));

    Sheet::Texts names;
    for (const CComPtr<Item>& item : itemsOf<Item>(found.as<IZrCollection>().get())) {
        CComBSTR name;
        throwIfFailed(item->get_Name(name.put()));
        names.emplace_back(name.view());
    }
    return names;
}

void walkTree(ZrSection& section, HRESULT (ZrSection::*getTree)(ObjectFramework::InstanceTree**),
              const OutlineVisitor& visit)
{
    ObjectFramework::InstanceTree* tree = nullptr;
    throwIfFailed((section.*getTree)(&tree));
    if (tree)
        walkOutline(*tree, visit);
}

} // namespace

Sheet::Texts Sheet::standardRoles()
{
    return {Role::kFont,          Role::kGraphics2D,      Role::kVectorOverlay2D,
            Role::kRasterOverlay, Role::kRasterReference, Role::kVectorMarkup2D,
            Role::kRasterMarkup};
}

Sheet::Sheet(ZrEVarnSection& section) : m_section(section)
{
    const auto note = [this](const ProblemMessage& message) { noteProblem(message); };
    listen<DocumentErrorMessage>(note);
    listen<EVarnErrorMessage>(note);
    listen<EVarnWarningMessage>(note);
    listen<SectionProgressMessage>([this](const auto& message) { m_progress = message.percent; });
    listen<ResourceLoadBeginMessage>([this](const auto& message) {
        const std::lock_guard held(m_placeLock);
        m_currentResource = message.resource->href();
    });
    // The place is cleared along with the result, so that a later problem is not blamed on the
    // last resource and the next load's section report is not swallowed.
    listen<SectionLoadCompleteMessage>([this](const auto& message) {
        m_result = message.result;
        const std::lock_guard held(m_placeLock);
        m_currentResource.destroy();
        m_failureExplained = false;
    });
}

// Without the abort the wait would last as long as the load. It must end before the members go,
// since the handlers use them.
Sheet::~Sheet()
{
    abortLoad();
    joinLoader();
}

void Sheet::noteProblem(const ProblemMessage& message)
{
    const std::lock_guard held(m_placeLock);
    // The renderer says which stream it cannot read, and why. The section's own report then adds nothing.
    if (message.origin == ProblemMessage::kSection && m_failureExplained)
        return;
    const bool namesResource =
        message.origin == ProblemMessage::kRenderer && message.code == EVarnSceneCode::kUnreadableStream;

    // An unreadable stream is already named in the renderer's own text. Other problems get the
    // prefix once a resource has begun: an href of a.bin gives "a.bin: " and then the message.
    const GVZString place = namesResource || m_currentResource.empty() ? GVZString() : m_currentResource + u": ";
    m_problems.add(message.level == ProblemMessage::kWarning ? Problem::Severity::kWarning : Problem::Severity::kError,
                   place + describeMessage(message));
    // Set anew with each recorded problem, so the section's reports are dropped only until a
    // different kind is recorded or the load completes.
    m_failureExplained = namesResource;
}

void Sheet::markDamaged(GVZString reason)
{
    m_damaged = true;
    m_problems.addError(std::move(reason));
}

void Sheet::startLoad(Texts roles)
{
    // The old worker has to be gone first: its completion handler could overwrite m_result, and
    // its loader points to m_roles. E_FAIL then stands until a completion message replaces it.
    joinLoader();
    m_result = E_FAIL;
    if (m_damaged)
        return;

    m_roles = std::move(roles);
    {
        const std::lock_guard held(m_loaderLock);
        m_loader = std::make_unique<EVarnSectionLoader>(dynamic_cast<EVarnSectionLoaderData*>(&m_section));
        m_loader->setRoles(&m_roles);
    }
    // The raw pointer holds because joinLoader() deletes the loader only after the wait. begin()
    // runs outside m_loaderLock, so abortLoad() can get in meanwhile.
    m_worker = std::async(std::launch::async, [loader = m_loader.get()] { loader->begin(); });
}

bool Sheet::waitForLoad(std::chrono::milliseconds patience) const
{
    return !m_worker.valid() || m_worker.wait_for(patience) == std::future_status::ready;
}

void Sheet::abortLoad()
{
    const std::lock_guard held(m_loaderLock);
    if (m_loader)
        m_loader->end();
}

void Sheet::joinLoader() noexcept
{
    // The exchange leaves m_worker invalid, so a second join has nothing to wait for. Unlike
    // get(), wait() does not rethrow what begin() threw, and this method is noexcept.
    if (m_worker.valid())
        std::exchange(m_worker, {}).wait();
    // Not before the wait: a handler on the loader's thread may be aborting.
    const std::lock_guard held(m_loaderLock);
    m_loader.reset();
}

HRESULT Sheet::finishLoad()
{
    joinLoader();
    const HRESULT result = m_result;
    // An abort is no problem to report, and a specific error makes this general one needless.
    // Errors noted before the load, such as that of markDamaged(), count as well.
    if (FAILED(result) && result != E_ABORT && !m_problems.hasErrors())
        m_problems.addError(u"the load failed: " + describeResult(result));
    return result;
}

HRESULT Sheet::load(Texts roles)
{
    startLoad(std::move(roles));
    return finishLoad();
}

std::uint32_t Sheet::progress()
{
    // The answer comes as a SectionProgressMessage, whose handler stores the percentage returned
    // below.
    throwIfFailed(m_section.notifySectionProgress());
    return m_progress;
}

EVarnSceneContents Sheet::contents() const
{
    CComVariant scene;
    throwIfFailed(m_section.getSceneVariant(&scene));
    return referencedObject<EVarnScene>(scene)->Inspect();
}

std::vector<std::pair<GVZString, GVZString>> Sheet::properties() const
{
    ZrSection::PropertyIterator* iterator = nullptr;
    throwIfFailed(m_section.getProperties(&iterator));

    std::vector<std::pair<GVZString, GVZString>> properties;
    // The unique_ptr takes over the raw iterator, which is thus deleted even if the loop throws.
    for (const auto [name, property] : each(std::unique_ptr<ZrSection::PropertyIterator>(iterator)))
        properties.emplace_back(name, property->value());
    return properties;
}

Sheet::Texts Sheet::layerNames() const
{
    return namesIn<IZrPageLayer2>(m_section, &ZrEVarnSection::getLayers);
}

Sheet::Texts Sheet::viewNames() const
{
    return namesIn<IZrPageView2>(m_section, &ZrEVarnSection::getViews);
}

void Sheet::walkObjects(const OutlineVisitor& visit) const
{
    walkTree(m_section, &ZrSection::getInstanceTree, visit);
}

void Sheet::walkMarkups(const OutlineVisitor& visit) const
{
    walkTree(m_section, &ZrSection::getMarkupInstanceTree, visit);
}

Sheet::Texts Sheet::state() const
{
    Texts parameters;
    throwIfFailed(m_section.getInitialURIParameters(&parameters));
    return parameters;
}

} // namespace Host
