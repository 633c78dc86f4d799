#pragma once

#include "evarncore/OpenPackage.h"
#include "evarncore/messages/SectionMessages.h"
#include "renderer/Canvas.h"

namespace TestSupport {

/// A sheet that is ready to load, on a canvas with one pixel to a unit of its paper.
class RequestsFixture : public testing::Test
{
protected:
    explicit RequestsFixture(std::vector<ResourceText> resources) : m_sheet(PackageText{{{std::move(resources)}}})
    {
        canvas().SetSize(841, 594);
    }

    void load() { ASSERT_EQ(m_sheet.load(), S_OK); }
    EVarnDisplayCanvas& canvas() const { return *m_sheet.scene().GetDisplayCanvas(); }
    std::string text(HRESULT (ZrEVarnSection::*getter)(BSTR*)) const { return textFrom(&m_sheet.sheet(), getter); }
    HRESULT give(HRESULT (ZrEVarnSection::*request)(BSTR), const GVZString& argument) const
    {
        return (m_sheet.sheet().*request)(bstr(argument).get());
    }

    /// What `request` answers while the canvas is busy drawing.
    template <class Request>
    HRESULT whileDrawing(Request request)
    {
        HRESULT result = E_UNEXPECTED;
        const Listener<BeginDrawMessage> listener(m_sheet.sheet(), [&](BeginDrawMessage&) { result = request(); });
        canvas().Repaint();
        return result;
    }

    OpenPackage m_sheet;
};

} // namespace TestSupport
