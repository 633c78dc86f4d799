/*
 * Records objects and instances as the reader delivers them, and afterwards tells which instance
 * covers a graphics node and which resource an instance was read under. Each delivery is handed
 * straight back, so the indexes hold bare pointers. The qualifier current at delivery is stored
 * with the instance, so setTokenQualifier() has to come before the instances of its resource.
 */
#include "objectframework/ObjectDefinitionFilter.h"

#include "gvzcore/ansi/Runs.h"

namespace ObjectFramework {

using namespace GVZToolkit;
using ObjectDefinitionToken = ObservableFactory::ObjectDefinitionToken;
using ObjectDefinitionFilter = ObservableFactory::ObjectDefinitionFilter;

bool ObjectDefinitionToken::operator<(const ObservableToken& other) const
{
    const auto* token = dynamic_cast<const ObjectDefinitionToken*>(&other);
    return token ? *this < *token : std::less<const ObservableToken*>{}(this, &other);
}

bool ObjectDefinitionToken::operator<(const ObjectDefinitionToken& other) const
{
    return key() < other.key();
}

bool ObjectDefinitionToken::operator==(const ObjectDefinitionToken& other) const
{
    return key() == other.key();
}

std::size_t ObjectDefinitionToken::hash() const noexcept
{
    constexpr std::size_t kGoldenRatio = 0x9E3779B97F4A7C15;
    const auto [nodeID, qualifier] = key();
    // The factor keeps the halves from cancelling: with a bare exclusive or, node "5" under
    // qualifier "5" would hash to 0.
    return hashOfText(nodeID) * kGoldenRatio ^ hashOfText(qualifier);
}

std::pair<std::u16string_view, std::u16string_view> ObjectDefinitionToken::key() const noexcept
{
    // An empty id under "12" becomes ("0", "12"), so order, equality and hash agree that it is
    // node "0".
    return {m_nodeID.empty() ? u"0" : m_nodeID.view(), m_qualifier.view()};
}

std::unique_ptr<GVZDefinedObject> ObjectDefinitionFilter::provideObject(std::unique_ptr<GVZDefinedObject> object)
{
    if (object)
        m_objectsByID.try_emplace(object->id(), object.get());
    return object;
}

std::unique_ptr<GVZDefinedObjectInstance>
ObjectDefinitionFilter::provideInstance(std::unique_ptr<GVZDefinedObjectInstance> instance)
{
    if (!instance)
        return nullptr;

    // Also an instance that covers no graphics node belongs to the resource that is being read.
    const auto [entry, isFirst] = m_qualifiersByInstanceID.try_emplace(instance->id(), m_qualifier);
    if (!isFirst)
        return instance;
    // The indexes must agree: an id left here without its place in the list would make a later
    // instance of that id count as a repeat.
    try {
        m_firstInstances.emplace_back(instance.get(), entry->second);
    } catch (...) {
        // The instance goes down with the exception.
        m_qualifiersByInstanceID.erase(entry);
        throw;
    }
    return instance;
}

GVZDefinedObject* ObjectDefinitionFilter::findObject(const GVZString& id) const
{
    const auto found = m_objectsByID.find(id);
    return found == m_objectsByID.end() ? nullptr : found->second;
}

GVZDefinedObjectInstance* ObjectDefinitionFilter::findInstance(const ObjectDefinitionToken& token) const
{
    // In the order in which the instances came, so that the first of a node keeps it. One that fails part of the way
    // is indexed again, and keeps what it has.
    for (; m_instancesIndexed < m_firstInstances.size(); ++m_instancesIndexed) {
        const auto [instance, qualifier] = m_firstInstances[m_instancesIndexed];
        forEachRun(instance->nodes().view(), u" ", [&](std::u16string_view nodeID) {
            m_instancesByToken.try_emplace(ObjectDefinitionToken(nodeID, *qualifier), instance);
        });
    }
    const auto found = m_instancesByToken.find(token);
    return found == m_instancesByToken.end() ? nullptr : found->second;
}

const GVZString* ObjectDefinitionFilter::findQualifier(const GVZDefinedObjectInstance& instance) const
{
    // Sequence 1 stands at place 0. If the second of three instances repeats the first one's id,
    // the third stands at place 1, not 2, and is sought by id instead. A sequence of 0 wraps to
    // the largest value and fails the range check.
    const std::size_t place = std::size_t{instance.getSequence()} - 1;
    if (place < m_firstInstances.size() && m_firstInstances[place].first == &instance)
        return m_firstInstances[place].second;
    const auto found = m_qualifiersByInstanceID.find(instance.id());
    return found == m_qualifiersByInstanceID.end() ? nullptr : found->second;
}

} // namespace ObjectFramework
