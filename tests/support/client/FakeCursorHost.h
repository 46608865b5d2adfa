#pragma once
// The one recording fake of UI::ICursorHost: installed for its lifetime (the implementation it replaced is
// put back when it goes), it answers from what the test puts in it and records what the cursor asked for.
// Unlike the base, it hands out a warehouse view (over kWarehouse) until bHasWarehouse is cleared.

#include "client/table/cItemData.h"
#include "client/ui/ICursorHost.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test {

class FakeCursorHost final : public UI::ICursorHost
{
public:
    FakeCursorHost() : m_pReplaced(UI::SetCursorHost(this)) {}
    ~FakeCursorHost() override { UI::SetCursorHost(m_pReplaced); }
    FakeCursorHost(const FakeCursorHost&) = delete;
    FakeCursorHost& operator=(const FakeCursorHost&) = delete;

    // A slot record holding only its first word.
    static cItemData Slot(uint32_t uType)
    {
        cItemData kItem{};
        kItem.m_nType = uType;
        return kItem;
    }

    void PlaceSystemCursor(int x, int y) override { kCursorPlaced.push_back({x, y}); }
    const cItemData* GetSlotItem(int nKind, int nHeldId) override
    {
        const auto it = kSlotItems.find({nKind, nHeldId});
        return it != kSlotItems.end() ? &it->second : nullptr;
    }
    bool DescribeItem(uint32_t uItemType, const wchar_t*& pcName, int& nGrade) override
    {
        const auto it = kItems.find(uItemType);
        if (it == kItems.end())
            return false;
        pcName = it->second.first.c_str();
        nGrade = it->second.second;
        return true;
    }
    void DropInventoryItem(int nIndex, int nCount) override { kDropped.emplace_back(nIndex, nCount); }
    bool UseItem(int nPosition) override
    {
        kUsed.push_back(nPosition);
        return bUseAccepted;
    }
    void MoveToEmptySlot(int nPosition) override { kMoved.push_back(nPosition); }
    UI::ICursorWarehouse* CreateWarehouseView() override
    {
        return bHasWarehouse ? new WarehouseView(kWarehouse) : nullptr;
    }
    bool DescribeTarget(const void* pObject, UI::sCURSOR_TARGET& kOut) override
    {
        const auto it = kTargets.find(pObject);
        if (it == kTargets.end())
            return false;
        kOut = it->second;
        return true;
    }
    bool DrawSkillIcon(int nOwner, int nSkill, bool bById, int x, int y) override
    {
        const auto it = kSkills.find({nOwner, nSkill});
        const bool bThere = it != kSkills.end() && it->second;
        if (bThere)
            kDrawn.push_back(Say("skill %d %d %d %d %d", nOwner, nSkill, bById ? 1 : 0, x, y));
        return bThere;
    }
    void DrawPicture(int nPicture, int x, int y) override { kDrawn.push_back(Say("picture %d %d %d", nPicture, x, y)); }

    // --- answers ---
    std::map<std::pair<int, int>, cItemData> kSlotItems;      // (kind, held id) -> slot record
    std::map<uint32_t, std::pair<std::wstring, int>> kItems;  // table id -> (name, grade)
    bool bUseAccepted = false;
    bool bHasWarehouse = true;
    std::map<uint32_t, cItemData> kWarehouse;                // index -> slot record
    std::map<const void*, UI::sCURSOR_TARGET> kTargets;      // the objects the pick code may find
    std::map<std::pair<int, int>, bool> kSkills;             // (owner, skill) -> there

    // --- records ---
    std::vector<std::pair<int, int>> kCursorPlaced;  // every PlaceSystemCursor
    std::vector<std::pair<int, int>> kDropped;  // (index, count) dropped on the ground
    std::vector<int> kUsed;
    std::vector<int> kMoved;
    std::vector<std::string> kDrawn;  // "skill owner n byId x y", "picture n x y"

private:
    class WarehouseView final : public UI::ICursorWarehouse
    {
    public:
        explicit WarehouseView(const std::map<uint32_t, cItemData>& kSlots) : m_kSlots(kSlots) {}
        const cItemData* GetItem(int nIndex) const override
        {
            const auto it = m_kSlots.find(static_cast<uint32_t>(nIndex));
            return it != m_kSlots.end() ? &it->second : nullptr;
        }

    private:
        const std::map<uint32_t, cItemData>& m_kSlots;
    };

    static std::string Say(const char* pcFormat, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0)
    {
        char szLine[128];
        std::snprintf(szLine, sizeof(szLine), pcFormat, a, b, c, d, e);
        return szLine;
    }

    UI::ICursorHost* m_pReplaced;
};

} // namespace test
