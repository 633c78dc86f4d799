/*
 * Flattens an instance tree into one line of labels by recursion and, on the way, expects each
 * child's parent link to lead back to the node that lists it.
 */
#pragma once

#include "objectframework/InstanceTreeNode.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

/// The labels below `node`, as "a(b c) d".
inline std::string outline(ObjectFramework::InstanceTreeNode& node)
{
    std::string text;
    for (const auto& [key, child] : node.getChildren()) {
        EXPECT_EQ(child->getParent(), &node);
        text += (text.empty() ? "" : " ") + child->getLabel().toUTF8();
        if (!child->getChildren().empty())
            text += "(" + outline(*child) + ")";
    }
    return text;
}

} // namespace TestSupport
