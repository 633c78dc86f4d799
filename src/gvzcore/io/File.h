/*
 * Carries a file name as a plain value, without opening the file or checking that it exists.
 */
#pragma once

#include "gvzcore/ansi/String.h"

#include <utility>

namespace GVZCore {

/// The name of a file.
class GVZFile
{
public:
    GVZFile() = default;
    explicit GVZFile(GVZString name) noexcept : m_name(std::move(name)) {}
    // Declared because the virtual destructor would otherwise suppress the implicit moves.
    GVZFile(const GVZFile&) = default;
    GVZFile(GVZFile&&) = default;
    GVZFile& operator=(const GVZFile&) = default;
    GVZFile& operator=(GVZFile&&) = default;
    virtual ~GVZFile() = default;

    virtual const GVZString& name() const { return m_name; }

private:
    GVZString m_name;
};

} // namespace GVZCore
