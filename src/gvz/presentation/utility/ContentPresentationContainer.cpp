#include "gvz/presentation/utility/ContentPresentationContainer.h"

#include "gvz/presentation/ContentPresentation.h"

namespace GVZToolkit {

GVZContentPresentationContainer::~GVZContentPresentationContainer()
{
    while (!m_presentations.empty())
        letGo(*m_presentations.begin(), true);
}

void GVZContentPresentationContainer::addPresentation(GVZContentPresentation* presentation, bool own)
{
    if (!presentation)
        throw GVZInvalidArgumentException(u"A non-null presentation must be provided");

    const bool wasListed = m_presentations.contains(*presentation);
    PresentationElement* superseded = m_presentations.place(*presentation);
    try {
        if (own)
            presentation->own(*this);
        else
            presentation->addOwner(*this);
    } catch (...) {
        if (!wasListed)
            m_presentations.remove(*presentation);
        throw;
    }
    presentation->m_parent = this;
    letGo(superseded, true);
}

void GVZContentPresentationContainer::addPresentation(std::unique_ptr<GVZContentPresentation> presentation)
{
    handOver(std::move(presentation), [this](auto* owned) { addPresentation(owned, true); });
}

std::unique_ptr<GVZConstIterator<GVZContentPresentation*>> GVZContentPresentationContainer::getPresentations() const
{
    return m_presentations.snapshot<GVZContentPresentation, GVZVectorConstIterator<GVZContentPresentation*>>();
}

std::unique_ptr<GVZIterator<GVZContentPresentation*>> GVZContentPresentationContainer::getPresentations()
{
    return m_presentations.snapshot<GVZContentPresentation>();
}

void GVZContentPresentationContainer::removePresentation(GVZContentPresentation* presentation, bool deletePresentation)
{
    letGo(presentation, deletePresentation);
}

void GVZContentPresentationContainer::notifyOwnableDeletion(IGVZOwnable& ownable)
{
    if (auto* presentation = dynamic_cast<GVZContentPresentation*>(&ownable))
        m_presentations.remove(*presentation);
}

void GVZContentPresentationContainer::letGo(PresentationElement* element, bool deleteOwned)
{
    if (!element)
        return;
    auto& presentation = static_cast<GVZContentPresentation&>(*element);
    m_presentations.remove(presentation);
    if (presentation.m_parent == this)
        presentation.m_parent = nullptr;
    if (deleteOwned || !presentation.disown(*this, true))
        releaseOwnable(*this, &presentation);
}

} // namespace GVZToolkit
