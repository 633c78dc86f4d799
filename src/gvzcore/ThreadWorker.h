#pragma once

namespace GVZCore {

/// A piece of work that the host runs on one of its threads. The toolkits start no thread themselves.
class GVZThreadWorker
{
public:
    virtual ~GVZThreadWorker() = default;
    /// Does the work, on the worker thread.
    virtual void begin() = 0;
    virtual void suspend() {}
    virtual void resume() {}
};

} // namespace GVZCore
