#pragma once
// The way-finding link record of the quest windows: the target of a condition or NPC line (an NPC or a
// monster, with its map and name). Every link button owns a copy as its user data; clicking the link
// points the quest arrow at the target and opens the zone map (window type 14) on it.

#include "client/network/port/WindowTypes.h"
#include "client/shell/event/UIEventMng.h"
#include "client/ui/CUSTOMDATA.h"

#include <cstdint>
#include <string>

class cQuestFindWay : public CUSTOMDATA
{
public:
    enum eKIND : int32_t { KIND_NPC = 0, KIND_MONSTER = 1 };

    cQuestFindWay() = default;

    // The target of a condition type: 0 the monster of the target id, 1 and 7 the monster of the extra
    // value, 4 the NPC of the target id, 6 the NPC of the extra value. False (nothing shown as a way) for
    // any other type, an NPC without a placement away from (0, 0) or missing from the NPC table, and a
    // monster missing from the monster table, without spawns, or with a spawn at (0, 0) on its first map.
    bool Setup(int32_t nTargetID, int32_t nConditionType, int32_t nExtraValue);

    // The click of a link button (its release): the arrow at the button's record; when the arrow takes
    // it, the zone map closes if shown and opens again.
    void OnFindWayClick(UI::UIEventMng* pSender, void* pArgument);

    const std::wstring& GetName() const { return m_szName; }
    int32_t GetTargetID() const { return m_nTargetID; }
    int32_t GetKind() const { return m_nKind; }
    int32_t GetMapID() const { return m_nMapID; }

private:
    bool SetupNpc(int32_t nNpcID);
    bool SetupMonster(int32_t nMonsterID);

    std::wstring m_szName;
    int32_t m_nTargetID = 0;
    int32_t m_nKind = KIND_NPC;
    int32_t m_nMapID = 0;
};
