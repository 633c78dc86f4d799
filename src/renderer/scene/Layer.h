#pragma once

#include "pageobjects/Layer.h"
#include "platform/com/ComObject.h"

#include <atomic>
#include <memory>
#include <string>

namespace Renderer {

struct SceneState;

class Layer final : public ComObject<IZrPageLayer2>
{
public:
    /// Without a scene, changes are reported to nobody.
    Layer(std::weak_ptr<SceneState> scene, std::u16string name, bool definedVisible);

    HRESULT get_Name(BSTR* name) override { return returnText(name, m_name); }
    HRESULT get_Visible(VARIANT_BOOL* visible) override { return returnValue(visible, variantBool(m_visible)); }
    HRESULT put_Visible(VARIANT_BOOL visible) override;

    const std::u16string& name() const noexcept { return m_name; }
    bool visible() const noexcept { return m_visible; }
    /// As its stream defines it.
    bool definedVisible() const noexcept { return m_definedVisible; }
    /// Returns whether that was a change, which the caller reports once it holds no lock.
    bool setVisible(bool visible) noexcept { return m_visible.exchange(visible) != visible; }
    void reportChange() const;

private:
    std::weak_ptr<SceneState> m_scene;
    std::u16string m_name;
    bool m_definedVisible;
    std::atomic<bool> m_visible;
};

} // namespace Renderer
