#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

/// An owned package object that notes its name when it is deleted, and whose deletion takes its dependent along,
/// as a handler may delete others while its owners hear of one.
template <class Base>
struct Noted : Base
{
    template <class... Args>
    Noted(std::vector<std::string>& deletions, std::string called, Args&&... args)
        : Base(std::forward<Args>(args)...), log(deletions), noted(std::move(called))
    {}
    ~Noted() override { log.push_back(noted); }

    std::vector<std::string>& log;
    std::string noted;
    std::unique_ptr<Base> dependent;
};

} // namespace TestSupport
