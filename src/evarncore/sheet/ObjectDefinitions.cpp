/*
 * Merges the documents of one role into a single object definition. The sheet's documents come
 * first, grouped by the resource that they belong to, and those of the global section follow. The
 * first document read creates the definition and the later ones are read into it, so the order of
 * reading matters.
 */
#include "evarncore/sheet/ObjectDefinitions.h"

#include "evarncore/Internal.h"
#include "gvz/package/Section.h"
#include "objectframework/ObjectDefinitionFilter.h"

#include <unordered_map>
#include <vector>

namespace {

/// Gathers documents into the definition of a record, which the first of them brings into being.
class DefinitionGatherer
{
public:
    explicit DefinitionGatherer(InstanceTreeData& data) noexcept : m_data(data) {}

    void drawnBy(const GVZString& resourceID) { filter().setTokenQualifier(resourceID); }

    void read(GVZSection& section, GVZResource* document)
    {
        if (m_data.objectDefinition) {
            section.readObjectDefinition(*m_data.objectDefinition, document);
            return;
        }
        // Only this first call is given the filter, so drawnBy() must have set the qualifier by
        // then for a sheet's document.
        m_data.objectDefinition = section.getObjectDefinition(&filter(), document);
        if (!m_data.objectDefinition)
            throw GVZUnexpectedException(u"The section gave no object definition.");
    }

private:
    ObservableFactory::ObjectDefinitionFilter& filter()
    {
        if (!m_data.filter)
            m_data.filter = std::make_unique<ObservableFactory::ObjectDefinitionFilter>();
        return *m_data.filter;
    }

    InstanceTreeData& m_data;
};

void gatherByParent(GVZSection& sheet, const GVZString& role, DefinitionGatherer& gatherer)
{
    std::unordered_map<GVZString, std::vector<GVZResource*>> documentsByParent;
    for (GVZResource* document : each(sheet.findResourcesByRole(role))) {
        // Documents that name no parent are left out here.
        if (!document->parentObjectID().empty())
            documentsByParent[document->parentObjectID()].push_back(document);
    }
    if (documentsByParent.empty())
        return;

    // Walking the resources, and not the map, means that documents whose parent is not in this
    // sheet are never read. If two hrefs share an object id, the first takes its documents and the
    // second finds none.
    for (const auto [href, parent] : each(sheet.getResourcesByHREF())) {
        // Taken out, so that resources which share an object id do not have the same documents read again.
        const auto documents = documentsByParent.extract(parent->objectID());
        if (!documents)
            continue;
        gatherer.drawnBy(documents.key());
        for (GVZResource* document : documents.mapped())
            gatherer.read(sheet, document);
    }
}

} // namespace

InstanceTreeData readObjectDefinitions(GVZSection& sheet, GVZSection* global, const GVZString& role)
{
    // Without documents the record comes back with its role alone, and no definition or filter is
    // made.
    InstanceTreeData data;
    data.role = role;
    DefinitionGatherer gatherer(data);
    gatherByParent(sheet, role, gatherer);
    if (global) {
        // The global section's documents are read whether or not they name a parent.
        for (GVZResource* document : each(global->findResourcesByRole(role)))
            gatherer.read(*global, document);
    }
    return data;
}
