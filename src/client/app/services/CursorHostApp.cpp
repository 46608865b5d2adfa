#include "client/app/services/CursorHostApp.h"

#include "client/shell/contents/AdaptWareHouse.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/table/cItemData.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cIcon.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/skills/cSkillList.h"

namespace {

// The cursor's view of the warehouse: the warehouse content's slots through its adapter, bound when the
// cursor loads its shapes (no warehouse content yet: its slots read empty).
class CWarehouseView final : public UI::ICursorWarehouse
{
public:
    CWarehouseView()
    {
        if (g_pContentsSystem != nullptr)
            m_kAdapter.SetContents(g_pContentsSystem->GetContents(CONTENTS_WAREHOUSE));
    }
    const cItemData* GetItem(int nIndex) const override { return m_kAdapter.GetWarehouseItem(nIndex); }

private:
    AdaptWareHouse m_kAdapter;
};

class CursorHostApp : public UI::ICursorHost
{
public:
    // Owner -1 is the tamer's list, 0-2 the partner of that slot; the skill by entry index or by code.
    bool DrawSkillIcon(int nOwner, int nSkill, bool bById, int x, int y) override
    {
        const cSkillList* pList = GetOwnSkillList(nOwner);
        if (pList == nullptr || g_pIcon == nullptr)
            return false;
        const cSkillList::sSKILL* pEntry = pList->GetSkill(bById ? pList->FindSkillCode(nSkill) : nSkill);
        if (pEntry == nullptr)
            return false;
        g_pIcon->RenderSkillCursor(pEntry->pSkill, x, y);
        return true;
    }
    // The held id is the slot's position (container x 1000 + index) for every kind that asks.
    const cItemData* GetSlotItem(int /*nKind*/, int nHeldId) override
    {
        return g_pDataMng != nullptr ? g_pDataMng->GetItemPtr(nHeldId) : nullptr;
    }
    UI::ICursorWarehouse* CreateWarehouseView() override { return new CWarehouseView; }
    bool UseItem(int nPosition) override { return g_pDataMng != nullptr && g_pDataMng->UseItem(nPosition); }
    void MoveToEmptySlot(int nPosition) override
    {
        if (g_pDataMng != nullptr)
            g_pDataMng->MoveToEmptySlot(nPosition);
    }
    // The held inventory icon released over the ground.
    void DropInventoryItem(int nIndex, int nCount) override
    {
        if (g_pDataMng != nullptr && nCount > 0)
            g_pDataMng->GetInven().DropItem(nIndex, static_cast<uint32_t>(nCount));
    }
    // The item table's name and grade of the item (the type word's id bits).
    bool DescribeItem(uint32_t uItemType, const wchar_t*& pcName, int& nGrade) override
    {
        const CsItemMng::sINFO* pInfo =
            g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), uItemType & cItemData::ID_MASK) : nullptr;
        if (pInfo == nullptr)
            return false;
        pcName = pInfo->szName;
        nGrade = pInfo->GetGrade();
        return true;
    }
    // Tamers of other players (with their state flags: an open shop), monsters and hired-shop employees.
    bool DescribeTarget(const void* pObject, UI::sCURSOR_TARGET& kOut) override
    {
        CsC_AvObject* pTarget = static_cast<CsC_AvObject*>(const_cast<void*>(pObject));
        const int32_t nClassID = pTarget != nullptr ? pTarget->GetClassID() : 0;
        switch (nClassID) {
        case CHAR_CLASS_TAMER:
            kOut = UI::sCURSOR_TARGET{};
            kOut.nClassKind = nClassID;
            kOut.uStateFlags = static_cast<CTamer*>(pTarget)->GetStateFlags()->GetFlags();
            return true;
        case CHAR_CLASS_MONSTER:
        case CHAR_CLASS_EMPLOYMENT:
            kOut = UI::sCURSOR_TARGET{};
            kOut.nClassKind = nClassID;
            return true;
        default:
            return false;
        }
    }
};

CursorHostApp s_kHooks;

} // namespace

UI::ICursorHost& GetCursorHostApp()
{
    return s_kHooks;
}
