/*
 * Returns the quest progress record's own count of active quests, unchanged.
 */
#include "client/windows/character/CharacterRecords.h"

int CountActiveQuests(const nQuest::cInfo& kProgress)
{
    return kProgress.CountActive();
}
