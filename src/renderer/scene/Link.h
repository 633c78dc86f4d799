#pragma once

#include "pageobjects/Link.h"
#include "platform/com/ComObject.h"
#include "renderer/SceneContents.h"

#include <atomic>
#include <string>

namespace Renderer {

class Link final : public ComObject<IZrPageLink>
{
public:
    explicit Link(std::u16string address) noexcept : m_address(std::move(address)) {}

    HRESULT get_Address(BSTR* address) override { return returnText(address, m_address); }
    HRESULT Show() override { return setShown(true); }
    HRESULT Hide() override { return setShown(false); }

    EVarnSceneContents::Link inspect() const { return {m_address, m_shown}; }

private:
    HRESULT setShown(bool shown) noexcept
    {
        m_shown = shown;
        return S_OK;
    }

    std::u16string m_address;
    std::atomic<bool> m_shown{true};
};

} // namespace Renderer
