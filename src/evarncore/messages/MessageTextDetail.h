#pragma once

#include "gvzcore/ansi/String.h"

#include <cstdint>

/// What an error or a warning has to say beyond its code: a number, a pointer or a text.
struct MessageTextDetail
{
    enum class Kind : std::uint32_t
    {
        kInteger = 0,
        kDouble = 1,
        kPointer = 3,
        kText = 4,
    };

    explicit MessageTextDetail(std::int32_t value) noexcept : kind(Kind::kInteger), integer(value) {}
    explicit MessageTextDetail(double value) noexcept : kind(Kind::kDouble), real(value) {}
    explicit MessageTextDetail(void* value) noexcept : kind(Kind::kPointer), pointer(value) {}
    explicit MessageTextDetail(GVZCore::GVZString value) noexcept : kind(Kind::kText), pointer(), text(std::move(value))
    {}

    Kind kind;
    union {
        std::int32_t integer;
        double real;
        void* pointer;
    };
    GVZCore::GVZString text;
};
