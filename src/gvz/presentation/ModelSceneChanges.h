#pragma once

#include "gvz/presentation/ModelScene.h"

#include <optional>

namespace GVZToolkit {

/// Gives the change class `Change`, a `Base` that concerns one instance or the whole scene, what all of them share.
template <class Change, class Base, bool kAppliesToInstance>
class SceneChange : public Base
{
public:
    using Base::Base;

    std::unique_ptr<GVZModelSceneChangeHandler> clone() const override
    {
        try {
            return std::make_unique<Change>(static_cast<const Change&>(*this));
        } catch (const std::bad_alloc&) {
            return nullptr;
        } catch (const GVZMemoryException&) {
            return nullptr;
        }
    }
    bool appliesToInstance() const override { return kAppliesToInstance; }
};

template <class Change, class Base>
using InstanceChange = SceneChange<Change, Base, true>;
template <class Change, class Base>
using WholeSceneChange = SceneChange<Change, Base, false>;

/// A change that is described by a record of the 3D stream toolkit.
template <class Record>
class RecordHandler : public Record, public GVZModelSceneChangeHandler
{
public:
    using Record::Record;
};

/// A change that exists in XML only. Reading or writing it as part of a 3D stream is a GVZUnexpectedException.
class GVZModelScene::_K3DXMLPseudoHandler : public BBaseOpcodeHandler, public GVZModelSceneChangeHandler
{
public:
    _K3DXMLPseudoHandler() noexcept : BBaseOpcodeHandler(K3DOpcode::kPseudo) {}

    bool read(std::istream& stream) override;
    bool write(std::ostream& stream) const override;
};

/// Opens or closes an instance. The one starts "InstanceAttributes" and the other ends it, around the changes between.
class GVZModelScene::_K3DInstance final : public WholeSceneChange<_K3DInstance, _K3DXMLPseudoHandler>
{
public:
    /// Closes.
    _K3DInstance() = default;
    /// Opens, even with an empty id: the changes that a document gives such an instance must not go to another.
    explicit _K3DInstance(GVZString id) noexcept : m_id(std::move(id)), m_opens(true) {}

    const GVZString& id() const noexcept { return m_id; }
    bool opens() const noexcept { return m_opens; }

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    GVZString m_id;
    bool m_opens = false;
};

/// What is not set stays as the model has it.
struct tInstanceOptions
{
    static constexpr std::int32_t kNoVariation = -1;

    std::optional<bool> visible = std::nullopt;
    std::optional<bool> transparent = std::nullopt;
    std::int32_t geometricVariation = kNoVariation;
};

class GVZModelScene::_K3DInstanceOptions final : public InstanceChange<_K3DInstanceOptions, _K3DXMLPseudoHandler>
{
public:
    explicit _K3DInstanceOptions(const tInstanceOptions& options) noexcept : m_options(options) {}

    const tInstanceOptions& options() const noexcept { return m_options; }

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    tInstanceOptions m_options;
};

class GVZModelScene::_K3DAttributeLock final : public InstanceChange<_K3DAttributeLock, _K3DXMLPseudoHandler>
{
public:
    explicit _K3DAttributeLock(std::int32_t kind, bool locks = true) noexcept : m_kind(kind), m_locks(locks) {}

    std::int32_t kind() const noexcept { return m_kind; }
    bool locks() const noexcept { return m_locks; }

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    std::int32_t m_kind;
    bool m_locks;
};

class GVZModelScene::_K3DCamera final : public K3DCamera, public WholeSceneChange<_K3DCamera, _K3DXMLPseudoHandler>
{
public:
    _K3DCamera(const K3DCamera& camera, bool smoothTransition) noexcept
        : K3DCamera(camera), m_smoothTransition(smoothTransition)
    {}

    bool smoothTransition() const noexcept { return m_smoothTransition; }

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    bool m_smoothTransition;
};

class GVZModelScene::_K3DDisplayMode final : public WholeSceneChange<_K3DDisplayMode, _K3DXMLPseudoHandler>
{
public:
    explicit _K3DDisplayMode(std::int32_t mode) noexcept : m_mode(mode) {}

    std::int32_t mode() const noexcept { return m_mode; }

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;

private:
    std::int32_t m_mode;
};

class GVZModelScene::_K3DColor final : public InstanceChange<_K3DColor, RecordHandler<TK_Color>>
{
public:
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

class GVZModelScene::_K3DCuttingPlanes final
    : public WholeSceneChange<_K3DCuttingPlanes, RecordHandler<TK_Cutting_Plane>>
{
public:
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

class GVZModelScene::_K3DTransform final : public InstanceChange<_K3DTransform, RecordHandler<TK_Matrix>>
{
public:
    explicit _K3DTransform(K3DOpcode kind) noexcept : SceneChange(kind) {}

    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

class GVZModelScene::_K3DVisibility final : public InstanceChange<_K3DVisibility, RecordHandler<TK_Visibility>>
{
public:
    void serializeXML(GVZXMLSerializer& serializer, std::uint32_t flags) override;
};

} // namespace GVZToolkit
