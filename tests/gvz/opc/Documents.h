#pragma once

#include "gvz/opc/Part.h"
#include "support/Expectations.h"
#include "support/Files.h"
#include "support/Xml.h"

namespace TestSupport {

/// A written document without its XML declaration, once xmllint has accepted it.
inline std::string checkedBody(GVZCore::GVZInputStream& stream)
{
    constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8" ?>)";
    const std::string document = readAll(stream);
    EXPECT_TRUE(passesXmllint(document));
    EXPECT_THAT(document, testing::StartsWith(std::string(kDeclaration)));
    return document.substr(kDeclaration.size());
}

inline std::string checkedBody(GVZToolkit::OPCPart& part)
{
    return checkedBody(*part.getInputStream());
}

} // namespace TestSupport
