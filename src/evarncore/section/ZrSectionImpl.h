#pragma once

#include "evarncore/Internal.h"
#include "evarncore/ZrSection.h"
#include "evarncore/section/Attachment.h"
#include "gvzapp/Section.h"

#include <concepts>

/// The operations that all kinds of section share. `Interface` joins a host interface with an application section.
template <class Interface>
class ZrSectionImpl : public Interface
{
public:
    HRESULT attach(GVZAppDocument* document) override { return Attachment::attach(*this, document); }
    HRESULT detach() override { return Attachment::detach(*this); }

    void bind(GVZSection* section) override
    {
        Attachment::prepareForBinding(section);
        Interface::bind(section);
    }
};

/// A section that the host shows also has a place in its document.
template <std::derived_from<ZrSection> Interface>
class ZrShownSectionImpl : public ZrSectionImpl<Interface>
{
public:
    HRESULT reorderInDocument(double plotOrder) override { return Attachment::reorder(*this, plotOrder); }
    GVZSection* getToolkitSection() const override { return GVZAppSection::getToolkitSection(); }
    GVZAppSection* getAppSection() override { return this; }
};
