/*
 * Keeps a process-wide table of class factories, which registrations enter and leave as they are
 * made and destroyed, and makes objects from it. CoCreateInstance() copies a factory under the
 * table's lock, runs the copy outside it, and asks the new object for the wanted interface. The
 * initialization count is kept per thread and plays no part in this.
 */
#include "platform/com/Activation.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

class ClassTable
{
public:
    void add(const ClassRegistration* owner, const CLSID& clsid, ClassRegistration::Factory factory)
    {
        const std::scoped_lock lock(m_mutex);
        m_entries.push_back({owner, clsid, std::move(factory)});
    }

    void remove(const ClassRegistration* owner)
    {
        const std::scoped_lock lock(m_mutex);
        // Matched by owner, not by class, so an earlier registration of the same class serves
        // again once a later one is gone.
        std::erase_if(m_entries, [&](const Entry& entry) { return entry.owner == owner; });
    }

    /// A copy, to be run outside the lock: a factory may make objects of other classes.
    ClassRegistration::Factory find(const CLSID& clsid) const
    {
        const std::scoped_lock lock(m_mutex);
        const auto latest = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                         [&](const Entry& entry) { return entry.clsid == clsid; });
        return latest == m_entries.rend() ? nullptr : latest->factory;
    }

private:
    struct Entry
    {
        const ClassRegistration* owner;
        CLSID clsid;
        ClassRegistration::Factory factory;
    };

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

ClassTable& classTable()
{
    // Built during the first registration or lookup, so static registrations in other files find
    // it ready, and it outlives them.
    static ClassTable table;
    return table;
}

thread_local unsigned t_initializations = 0;

} // namespace

HRESULT CoInitialize(void*) noexcept
{
    return t_initializations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() noexcept
{
    // A call without a partner is ignored; the unsigned count would otherwise wrap.
    if (t_initializations > 0)
        --t_initializations;
}

ClassRegistration::ClassRegistration(const CLSID& clsid, Factory factory)
{
    classTable().add(this, clsid, std::move(factory));
}

ClassRegistration::~ClassRegistration()
{
    classTable().remove(this);
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return resultOf([&] {
        const ClassRegistration::Factory factory = classTable().find(clsid);
        if (!factory || !(context & CLSCTX_INPROC_SERVER))
            return REGDB_E_CLASSNOTREG;
        const CComPtr<IUnknown> made = factory();
        // The reference in `made` is dropped on return, so the object lives on only through the
        // one that QueryInterface() adds.
        return made ? made->QueryInterface(iid, object) : E_OUTOFMEMORY;
    });
}
