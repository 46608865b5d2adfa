#pragma once
// The base of the adapters through which code below the windows reads a content: it binds the one
// content whose identity is nContentsID and that answers the adapter's query interface, and holds it
// (not owned: the registry keeps contents for the whole run). Until it is bound, GetContents is null and
// every adapter operation answers 0, null or does nothing.

#include "client/shell/contents/IUIContentBase.h"

template <class Query, int nContentsID> class TContentsAdapter
{
public:
    TContentsAdapter() = default;
    virtual ~TContentsAdapter() = default;
    TContentsAdapter(const TContentsAdapter&) = delete;
    TContentsAdapter& operator=(const TContentsAdapter&) = delete;

    // False (the binding unchanged) for null, another content or one without the query interface.
    bool SetContents(IUIContentBase* pContents)
    {
        if (pContents == nullptr || pContents->GetContentsID() != nContentsID)
            return false;
        auto* pQuery = dynamic_cast<Query*>(pContents);
        if (pQuery == nullptr)
            return false;
        m_pContents = pQuery;
        return true;
    }
    Query* GetContents() const { return m_pContents; }

private:
    Query* m_pContents = nullptr;
};
