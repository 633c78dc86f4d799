#pragma once

#include "evarncore/ZrEVarnSection.h"
#include "host/document/Listener.h"
#include "host/viewer/Outline.h"
#include "host/viewer/Problems.h"
#include "renderer/SceneContents.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

class EVarnSectionLoader;

namespace Host {

/// One sheet of a Viewer, which owns it: the component's section with its scene, and the worker thread of its load.
/// Any number of sheets may load at once. Everything here is for the viewer's thread, unless it says otherwise.
class Sheet
{
public:
    using Texts = std::vector<GVZCore::GVZString>;

    /// "font", and then the graphics, raster and markup roles.
    static Texts standardRoles();

    explicit Sheet(ZrEVarnSection& section);
    ~Sheet();

    ZrEVarnSection& section() const noexcept { return m_section; }
    /// What opening and loading the sheet ran into.
    ProblemLog& problems() noexcept { return m_problems; }

    /// Adds a Listener that hears the section until that is destroyed. Not during a load.
    template <class Message, class Action>
    void listen(Action action)
    {
        m_listeners.add<Message>(m_section, std::move(action));
    }

    /// Notes the error, and makes every load fail at once: half a descriptor would load as if it were the whole sheet.
    void markDamaged(GVZCore::GVZString reason);

    /// Starts a loader on a new thread, after finishing the load before.
    void startLoad(Texts roles = standardRoles());
    /// Whether the load is over, at the latest after that time.
    bool waitForLoad(std::chrono::milliseconds patience) const;
    /// Does not wait. Any thread may call it, the loader's too, between startLoad() and the end of finishLoad().
    void abortLoad();
    /// Waits for the load and gives its result, which is E_ABORT after an abort. A failure leaves an error in
    /// problems().
    HRESULT finishLoad();
    /// startLoad() and finishLoad().
    HRESULT load(Texts roles = standardRoles());

    // The requests below may be made during a load. They throw ComError when the section refuses.

    /// From 0 to 100.
    std::uint32_t progress();
    /// What the scene has been handed.
    EVarnSceneContents contents() const;
    /// Each name with its value.
    std::vector<std::pair<GVZCore::GVZString, GVZCore::GVZString>> properties() const;
    Texts layerNames() const;
    Texts viewNames() const;
    void walkObjects(const OutlineVisitor& visit) const;
    void walkMarkups(const OutlineVisitor& visit) const;
    /// The URI parameters that describe the view and the layers.
    Texts state() const;

private:
    void noteProblem(const ProblemMessage& message);
    void joinLoader() noexcept;

    ZrEVarnSection& m_section;
    Listeners m_listeners;
    ProblemLog m_problems;
    bool m_damaged = false;
    std::uint32_t m_progress = 0;
    std::atomic<HRESULT> m_result = E_FAIL;

    // What the loader's thread is working on, to say where a problem lies.
    std::mutex m_placeLock;
    GVZCore::GVZString m_currentResource;
    bool m_failureExplained = false;

    Texts m_roles;
    /// Around m_loader, which abortLoad() may use from another thread while this one replaces or deletes it.
    std::mutex m_loaderLock;
    std::unique_ptr<EVarnSectionLoader> m_loader;
    std::future<void> m_worker;
};

} // namespace Host
