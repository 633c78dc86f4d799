#pragma once

#include "evarncore/messages/MessageTextDetail.h"
#include "renderer/SceneNotify.h"

#include <memory>

class ZrEVarnSectionImp;

/// Turns what the scene reports into the state of its sheet and into messages for the host. It runs on the thread that
/// drives the scene, and what it throws reaches whoever called the scene.
class EVarnSectionReceiver final : public EVarnSceneNotify
{
public:
    explicit EVarnSectionReceiver(ZrEVarnSectionImp& section) : m_section(section) {}

    HRESULT OnProgress(std::uint32_t count) override;
    HRESULT OnThumbnail(VARIANT thumbnail) override;
    HRESULT OnSectionProperty(IZrProperty* property) override;
    HRESULT OnLayerChanged(BSTR name, bool visible) override;
    HRESULT OnViewChanged(ZrViewKind kind, double x1, double y1, double x2, double y2, BSTR name) override;
    HRESULT OnK2dVisibility(std::uint32_t number) override;
    HRESULT OnError(std::uint32_t code, VARIANT detail) override;
    HRESULT OnWarning(std::uint32_t code, VARIANT detail) override;
    HRESULT OnBeginDraw(std::uint32_t draw, const EVarnRect* area) override;
    HRESULT OnEndDraw(std::uint32_t draw) override;
    HRESULT OnPaperChanged() override;
    HRESULT OnDisablePageCache() override;

    /// Null for a type that a detail cannot hold.
    static std::unique_ptr<MessageTextDetail> _makeMessageDetail(const VARIANT& value);

private:
    ZrEVarnSectionImp& m_section;
};
