/*
 * Forwards archive reads; a base id of 0 can mean unbound or an empty index.
 */
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"

int AdaptPelkoArchiveSystem::GetOpenedSlotCount() const
{
    return GetContents() != nullptr ? GetContents()->GetOpenedSlotCount() : 0;
}

int AdaptPelkoArchiveSystem::GetArchivePelkoBaseID(int nIndex) const
{
    return GetContents() != nullptr ? GetContents()->GetArchivePelkoBaseID(nIndex) : 0;
}
