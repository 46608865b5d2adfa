/*
 * Forwards the tutorial question; without a bound model nothing counts as running.
 */
#include "client/shell/contents/AdaptTutorialQuest.h"

bool AdaptTutorialQuest::IsTutorialRunning() const
{
    return GetContents() != nullptr && GetContents()->IsTutorialRunning();
}
