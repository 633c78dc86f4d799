#pragma once

#include "k2dtoolkit/Result.h"

class KT_Opcode;
class KT_Stream_Context;

/// An item of a K2D stream, which reads, delivers and writes itself.
class KT_Object
{
public:
    static constexpr int kAttribute_Type = 1;

    virtual ~KT_Object() = default;

    virtual int object_type() const = 0;
    virtual int object_id() const = 0;
    /// Reads the operands that follow the opcode. Resumable.
    virtual KT_Result read(KT_Opcode& opcode, KT_Stream_Context& context) = 0;
    /// Hands the object to the context's handler for its kind.
    virtual KT_Result process(KT_Stream_Context& context) = 0;
    virtual KT_Result serialize(KT_Stream_Context& context) const = 0;
    virtual KT_Result skip(KT_Opcode& opcode, KT_Stream_Context& context) { return read(opcode, context); }

    /// Whether the object has been read completely.
    bool materialized() const noexcept { return m_materialized; }

protected:
    bool m_materialized = false;
};

/// An object that changes how the following ones are drawn.
class KT_Attribute : public KT_Object
{
public:
    int object_type() const override { return kAttribute_Type; }
};

/// A member of a doubly linked list. The links only observe.
class KT_Item
{
public:
    /// Frees an item of this item's kind.
    virtual void dispose(KT_Item* /*object*/) {}
    virtual ~KT_Item() = default;

    KT_Item* next() const noexcept { return m_next; }
    KT_Item* previous() const noexcept { return m_previous; }

    /// Links this item, which is in no list, behind the last one of a list.
    void link_after(KT_Item& tail) noexcept
    {
        tail.m_next = this;
        m_previous = &tail;
    }

private:
    KT_Item* m_next = nullptr;
    KT_Item* m_previous = nullptr;
};
