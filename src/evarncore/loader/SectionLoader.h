#pragma once

#include "gvzcore/ThreadWorker.h"
#include "platform/com/Result.h"

/// The work of loading one section, which the host runs on one of its threads.
class SectionLoader : public GVZCore::GVZThreadWorker
{
public:
    /// Hears that a load is over, on the loader's thread and after its last message.
    class Callback
    {
    public:
        virtual ~Callback() = default;
        virtual void onLoadFinished() = 0;
    };

    void suspend() override = 0;
    void resume() override = 0;
    /// Aborts the load, from any thread, and does not wait for it.
    virtual void end() = 0;
    /// Borrows the callback; set it before the work begins.
    virtual void setCallback(Callback* callback) { m_callback = callback; }
    virtual void notifyCallback()
    {
        if (m_callback)
            m_callback->onLoadFinished();
    }
    /// The load itself, without the preparation of the thread that begin() adds.
    virtual HRESULT _Load() = 0;

private:
    Callback* m_callback = nullptr;
};
