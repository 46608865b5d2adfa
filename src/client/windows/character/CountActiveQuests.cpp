#include "client/windows/character/CharacterRecords.h"

int CountActiveQuests(const nQuest::cInfo& kProgress)
{
    int nCount = 0;
    const nQuest::sACTIVE* pActive = kProgress.GetActiveSlots();
    for (int32_t i = 0; i < nQuest::kActiveSlots; ++i)
        if (pActive[i].nQuestID != 0)
            ++nCount;
    return nCount;
}
