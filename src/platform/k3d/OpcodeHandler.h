#pragma once

#include <cstdint>
#include <iosfwd>

// The root of the 3D stream toolkit's handlers. A handler holds one record of a 3D scene, whose kind its opcode names.

class BBaseOpcodeHandler;

enum class K3DOpcode : std::uint8_t
{
    kColor = 34,
    kTextureMatrix = 36,
    kModellingMatrix = 37,
    kCuttingPlane = 47,
    kVisibility = 86,
    /// A handler that stands for no record of a stream.
    kPseudo = 255,
};

/// Is told when the record of a handler is complete.
class BaseOpcodeHandlerObserver
{
public:
    virtual ~BaseOpcodeHandlerObserver() = default;
    virtual void notify(BBaseOpcodeHandler* handler, std::uint64_t argument) = 0;
};

class K3DOpcodeHandler
{
public:
    virtual ~K3DOpcodeHandler() = default;
    /// Announces that the record is complete. What the observer throws passes through.
    virtual void notifyObserver(std::uint64_t argument) = 0;
    virtual K3DOpcode opcode() const = 0;
};

class BBaseOpcodeHandler : public K3DOpcodeHandler
{
public:
    explicit BBaseOpcodeHandler(K3DOpcode opcode) noexcept : m_opcode(opcode) {}
    /// A copy has no observer: it may well outlive that of the original.
    BBaseOpcodeHandler(const BBaseOpcodeHandler& other) noexcept : m_opcode(other.m_opcode) {}
    BBaseOpcodeHandler& operator=(const BBaseOpcodeHandler&) = delete;

    void notifyObserver(std::uint64_t argument) override
    {
        if (m_observer)
            m_observer->notify(this, argument);
    }
    K3DOpcode opcode() const override { return m_opcode; }

    /// Transfer the record's binary form, and answer whether they did. This layer holds records in memory only, so
    /// its own handlers decline.
    virtual bool read(std::istream& /*stream*/) { return false; }
    virtual bool write(std::ostream& /*stream*/) const { return false; }

    /// Borrows the observer; null is none.
    void setObserver(BaseOpcodeHandlerObserver* observer) noexcept { m_observer = observer; }

private:
    BaseOpcodeHandlerObserver* m_observer = nullptr;
    K3DOpcode m_opcode;
};
