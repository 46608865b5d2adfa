#include "client/shell/contents/AdaptPelkoArchiveSystem.h"

#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/eContentsID.h"

bool AdaptPelkoArchiveSystem::SetContents(IUIContentBase* pContents)
{
    if (pContents == nullptr || pContents->GetContentsID() != CONTENTS_PELKO_ARCHIVE)
        return false;
    auto* pQuery = dynamic_cast<IPelkoArchiveQuery*>(pContents);
    if (pQuery == nullptr)
        return false;
    m_pContents = pQuery;
    return true;
}

int AdaptPelkoArchiveSystem::GetOpenedSlotCount() const
{
    return m_pContents != nullptr ? m_pContents->GetOpenedSlotCount() : 0;
}
