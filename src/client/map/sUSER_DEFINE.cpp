/*
 * Empties one model's record map: non-null records release what they hold, and those under the
 * nine listed type codes are also deleted.
 */
#include "client/map/sUSER_DEFINE.h"

#include <algorithm>
#include <iterator>

CsGBPool<sUSER_DEFINE>* g_pUserDefinePool = nullptr;

namespace {

constexpr int32_t kRecordTypes[] = {UDD_ACTOR, UDD_ROTATION, UDD_DARKMAP,   UDD_ACT, UDD_ANI_RANDOM,
                                    UDD_SOUND, UDD_QUEST_ON, UDD_QUEST_OFF, UDD_PATH};
static_assert(std::size(kRecordTypes) == 9);

bool IsRecordType(int32_t nType)
{
    return std::find(std::begin(kRecordTypes), std::end(kRecordTypes), nType) != std::end(kRecordTypes);
}

} // namespace

void sUSER_DEFINE::ReleaseAll()
{
    for (auto& [nType, pRecord] : m_UDDMap) {
        // Get() makes a null slot for a key it doesn't find, so null entries are normal here.
        if (pRecord == nullptr)
            continue;
        pRecord->Release();
        if (IsRecordType(nType))
            delete pRecord;
    }
    m_UDDMap.clear();
}
