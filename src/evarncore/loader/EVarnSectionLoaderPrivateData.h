#pragma once

#include "evarncore/messages/MessageTextDetail.h"
#include "platform/com/Bstr.h"
#include "platform/windows/CriticalSection.h"

#include <memory>
#include <vector>

/// Room for what the host wants to note during a load. The loader names it in its messages and frees it with all that
/// it holds, but never looks inside or takes the lock.
class EVarnSectionLoaderPrivateData
{
public:
    struct Triple
    {
        CComBSTR first;
        CComBSTR second;
        std::unique_ptr<MessageTextDetail> detail;
    };
    struct Pair
    {
        CComBSTR text;
        std::unique_ptr<MessageTextDetail> detail;
    };

    void clear() noexcept
    {
        triples.clear();
        pairs.clear();
    }

    std::vector<Triple> triples;
    std::vector<Pair> pairs;
    CRITICAL_SECTION lock;
};
