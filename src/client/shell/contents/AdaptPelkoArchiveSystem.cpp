#include "client/shell/contents/AdaptPelkoArchiveSystem.h"

int AdaptPelkoArchiveSystem::GetOpenedSlotCount() const
{
    return GetContents() != nullptr ? GetContents()->GetOpenedSlotCount() : 0;
}
