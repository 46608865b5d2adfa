#pragma once
// The one fake of IWorldHost: installed for its lifetime (the hooks it replaced are put back when it
// goes). Until the test sets otherwise it answers as the base does: the service is absent, an object
// that leaves the world goes on to the loader's delete (QueueObjectDelete) and a load request back to
// its free list.
//
// Answers are plain fields; where an answer must come from real windows, a std::function member answers
// instead when set. Records: each operation's arguments in its own member below, in order; and every
// operation that tells the windows something is also a line in kCalls, its name and its plain arguments
// ("RefreshTamerStatus", "SetMiniMapArrow 0", "SetTactics 2 31001"; objects are in the records only), for
// the tests that read the order across operations.

#include "client/object/CsC_AvObject.h"
#include "client/object/sTCUnit.h"
#include "client/world/IWorldHost.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace test {

class FakeWorldHost final : public IWorldHost
{
public:
    struct sFIGURE
    {
        NiPoint3 kPos;
        float fHeading;
        float fAniTime;
        int32_t nKind;
    };
    struct sGATE
    {
        NiPoint3 kPos;
        float fSize;
        CsC_AvObject* pObject;
    };
    struct sMARK
    {
        uint32_t nKind;
        NiPoint3 kPos;
        uint16_t nUID;
    };

    FakeWorldHost() : m_pReplaced(SetWorldHost(this)) {}
    // Only the deleted objects the predicate names go on to the loader's delete (see kQueuesDelete).
    explicit FakeWorldHost(std::function<bool(CsC_AvObject* pObject)> kQueues) : FakeWorldHost()
    {
        kQueuesDelete = std::move(kQueues);
    }
    ~FakeWorldHost() override { SetWorldHost(m_pReplaced); }
    FakeWorldHost(const FakeWorldHost&) = delete;
    FakeWorldHost& operator=(const FakeWorldHost&) = delete;

    // The number of kCalls lines that are the operation (its name, with or without arguments).
    int32_t Count(const std::string& kOperation) const
    {
        int32_t nCount = 0;
        for (const std::string& kLine : kCalls)
            nCount += kLine == kOperation || kLine.compare(0, kOperation.size() + 1, kOperation + " ") == 0;
        return nCount;
    }

    // The test owns every object that leaves the world: none goes on to the loader's delete.
    void KeepDeleted()
    {
        kQueuesDelete = [](CsC_AvObject*) { return false; };
    }

    // --- world marks ---
    void DeleteObject(CsC_AvObject* pObject) override
    {
        kDeleted.push_back(pObject);
        if (!kQueuesDelete || kQueuesDelete(pObject))
            IWorldHost::DeleteObject(pObject);
    }
    void QueueLoaderUnit(sTCUnit* pUnit) override
    {
        if (pUnit != nullptr) {
            kLoaded.push_back(pUnit->pOwner);
            kLoadPaths.emplace_back(pUnit->szPath);
        }
        IWorldHost::QueueLoaderUnit(pUnit);
    }
    void ReleaseObject(CsC_AvObject* pObject) override { kReleased.push_back(pObject); }
    void AddFigure(const NiPoint3& kPos, float fHeading, float fAniTime, int32_t nKind) override
    {
        kFigures.push_back({kPos, fHeading, fAniTime, nKind});
    }
    void SetTarget(CsC_AvObject* pNewTarget, bool bShowMark) override
    {
        pTarget = pNewTarget;
        kTargets.emplace_back(pNewTarget, bShowMark);
    }
    CsC_AvObject* GetTarget() override { return pTarget; }
    cCharImage* GetPortrait(uint32_t nModelID) override
    {
        kPortraitsAsked.push_back(nModelID);
        return kPortraitOf ? kPortraitOf(nModelID) : nullptr;
    }
    void ReleasePortrait(cCharImage* pImage) override { kPortraitsReleased.push_back(pImage); }
    void AddMonsterGate(const NiPoint3& kPos, float fSize, CsC_AvObject* pObject) override
    {
        kGates.push_back({kPos, fSize, pObject});
    }
    void AddDeadMonster(CsC_AvObject* pMonster) override { kDeadMonsters.push_back(pMonster); }
    void AddNpcMark(uint32_t nObjectUID, const NiPoint3& kPos, uint32_t nKind) override
    {
        kNpcMarks.push_back({nKind, kPos, static_cast<uint16_t>(nObjectUID)});
    }

    // --- windows ---
    void OnHatchAniEnd() override { Note("OnHatchAniEnd"); }
    void SetGotchaState(int32_t nState) override
    {
        kGotchaStates.push_back(nState);
        Note("SetGotchaState", nState);
    }
    void SetWindowsTamer(CsC_AvObject* pTamer) override
    {
        pWindowsTamer = pTamer;
        Note("SetWindowsTamer");
    }
    void OpenNpcWindow(CsC_AvObject* pNpc) override
    {
        kNpcWindows.push_back(pNpc);
        Note("OpenNpcWindow");
    }
    void SetZoneMapRegion(uint32_t nMapID, int32_t nRegion) override
    {
        kZoneMap.emplace_back(nMapID, nRegion);
        Note("SetZoneMapRegion", nMapID, nRegion);
    }
    void HandleRegionNotices(int32_t nKey) override
    {
        kNotices.push_back(nKey);
        Note("HandleRegionNotices", nKey);
    }
    void SetRegionName(const wchar_t* szName, int32_t nKind) override
    {
        kBanners.emplace_back(szName != nullptr ? szName : L"", nKind);
        Note("SetRegionName", nKind);
    }
    const char* GetBossMusic() override { return szBossMusic; }
    void RefreshMapWindows() override { Note("RefreshMapWindows"); }
    void SetMiniMapArrow(bool bShown) override { Note("SetMiniMapArrow", bShown); }
    void RefreshSmallMap() override { Note("RefreshSmallMap"); }
    bool SendEnchantCard(int32_t nCard) override
    {
        kEnchantCards.push_back(nCard);
        Note("SendEnchantCard", nCard);
        return bEnchantSent;
    }
    bool IsEnchantPartnerSelected() override { return bEnchantPartnerSelected; }

    // --- the tutorial ---
    bool IsTutorialRunning() override { return bTutorialRunning; }
    void ContinueTutorial() override { Note("ContinueTutorial"); }
    void StartTutorial(uint32_t nNpcID, const wchar_t* szNpcName) override
    {
        kTutorialStarts.emplace_back(nNpcID, szNpcName != nullptr ? szNpcName : L"");
        Note("StartTutorial", nNpcID);
    }

    // --- windows the player data's requests refresh or answer ---
    void RefreshElementScan() override { Note("RefreshElementScan"); }
    void RefreshTamerStatus() override { Note("RefreshTamerStatus"); }
    void RefreshPartnerStatus() override { Note("RefreshPartnerStatus"); }
    bool IsTradeShown() override { return bTradeShown; }
    bool GetTalkNpc(uint32_t& nNpcID) override
    {
        nNpcID = nTalkNpc;
        return nTalkNpc != 0;
    }
    void ShowRewardSpriteItem(uint32_t nItemID) override
    {
        kSpriteItems.push_back(nItemID);
        Note("ShowRewardSpriteItem", nItemID);
    }
    void SetQuickEvolPartner(CsC_AvObject* pPartner) override
    {
        kQuickEvolPartners.push_back(pPartner);
        Note("SetQuickEvolPartner");
    }
    CsC_AvObject* GetQuickEvolTarget() override { return pQuickEvolTarget; }
    void GetQuickEvolValues(int32_t& nFirst, int32_t& nSecond) override
    {
        nFirst = anQuickEvolValues[0];
        nSecond = anQuickEvolValues[1];
    }
    void AnswerUnseal(int32_t nAnswer, int32_t nP, int32_t nQ) override
    {
        kUnsealAnswers.push_back({nAnswer, nP, nQ});
        Note("AnswerUnseal", nAnswer, nP, nQ);
        if (kOnUnseal)
            kOnUnseal(nAnswer, nP, nQ);
    }
    void AnswerReseal(int32_t nAnswer, int32_t nP, int32_t nQ) override
    {
        kResealAnswers.push_back({nAnswer, nP, nQ});
        Note("AnswerReseal", nAnswer, nP, nQ);
        if (kOnReseal)
            kOnReseal(nAnswer, nP, nQ);
    }
    void SetTactics(int32_t nSlot, uint32_t nBaseEvoUnit) override
    {
        kTactics.emplace_back(nSlot, nBaseEvoUnit);
        Note("SetTactics", nSlot, nBaseEvoUnit);
    }
    bool IsAccessoryBusy() override { return bAccessoryBusy; }
    bool IsInventoryShown() override { return kIsInventoryShown ? kIsInventoryShown() : bInventoryShown; }
    bool HandItemPos(int32_t nWindowType, int32_t nOperation, int32_t nPos) override
    {
        kHandedItems.push_back({nWindowType, nOperation, nPos});
        Note("HandItemPos", nWindowType, nOperation, nPos);
        return kHandItemPos ? kHandItemPos(nWindowType, nOperation, nPos) : bItemTaken;
    }
    void ShowPartnerEvolutionPage() override { Note("ShowPartnerEvolutionPage"); }
    void OpenedByItem(int32_t nWindowType, bool bBesideInventory, const NiPoint3* pTamerPos) override
    {
        const int32_t nTamerX = pTamerPos != nullptr ? static_cast<int32_t>(pTamerPos->x) : -1;
        kOpenedByItem.push_back({nWindowType, bBesideInventory ? 1 : 0, nTamerX});
        Note("OpenedByItem", nWindowType, bBesideInventory, nTamerX);
    }
    void SetInventoryWindowsEnabled(bool bEnable) override
    {
        kBagsEnabled.push_back(bEnable);
        Note("SetInventoryWindowsEnabled", bEnable);
        if (kOnInventoryWindowsEnabled)
            kOnInventoryWindowsEnabled(bEnable);
    }

    // --- skill use ---
    CsC_AvObject* GetTargetWindowObject() override { return pTargetWindowObject; }
    void SetSummonWindow(cBaseWindow* pWindow) override { pSummonWindow = pWindow; }

    // --- the player's partner ---
    void HighlightQuickEvol(int32_t nButton) override
    {
        kHighlights.push_back(nButton);
        Note("HighlightQuickEvol", nButton);
    }
    void SetPartnerStatusLevel(int32_t nLevel) override
    {
        kStatusLevels.push_back(nLevel);
        Note("SetPartnerStatusLevel", nLevel);
    }
    void CloseTargetWindow() override { Note("CloseTargetWindow"); }
    void CloseWindowsForDeath() override { Note("CloseWindowsForDeath"); }
    void SetPartnerDown(bool bDown) override
    {
        kPartnerDown.push_back(bDown);
        Note("SetPartnerDown", bDown);
    }
    void SetExtraSlotData(cResist::sCHAR_QUICKSLOT* pRecord) override
    {
        kExtraBars.push_back(pRecord);
        Note("SetExtraSlotData");
    }

    // --- the quest windows ---
    void RefreshQuestWindows(bool bKeepDescription) override
    {
        kQuestRefreshes.push_back(bKeepDescription);
        Note("RefreshQuestWindows", bKeepDescription);
    }
    uint32_t GetSelectedQuestID() override
    {
        ++nSelectedQuestAsked;
        return nSelectedQuest;
    }
    void NotifyQuestSlot(int32_t nSlot) override
    {
        kQuestSlots.push_back(nSlot);
        Note("NotifyQuestSlot", nSlot);
    }
    void ShowQuestButton() override { Note("ShowQuestButton"); }
    void PlayTamerEmotion(const wchar_t* szName) override
    {
        kEmotions.emplace_back(szName != nullptr ? szName : L"");
        Note("PlayTamerEmotion");
    }
    void ShowQuestTalk(const wchar_t* szText) override
    {
        kQuestTalks.emplace_back(szText != nullptr ? szText : L"");
        Note("ShowQuestTalk");
    }

    // --- answers ---
    // Whether a deleted object goes on to the loader's delete; unset: every one does.
    std::function<bool(CsC_AvObject* pObject)> kQueuesDelete;
    CsC_AvObject* pTarget = nullptr;          // the selected target; SetTarget changes it
    std::function<cCharImage*(uint32_t nModelID)> kPortraitOf; // unset: no portrait
    const char* szBossMusic = nullptr;
    bool bEnchantSent = false;                // SendEnchantCard's answer
    bool bEnchantPartnerSelected = false;
    bool bTutorialRunning = false;
    bool bTradeShown = false;
    uint32_t nTalkNpc = 0;                    // 0: the talk window talks to no NPC
    CsC_AvObject* pQuickEvolTarget = nullptr;
    int32_t anQuickEvolValues[2] = {};
    std::function<void(int32_t nAnswer, int32_t nP, int32_t nQ)> kOnUnseal; // runs after the record
    std::function<void(int32_t nAnswer, int32_t nP, int32_t nQ)> kOnReseal;
    bool bAccessoryBusy = false;
    bool bInventoryShown = false;
    std::function<bool()> kIsInventoryShown;  // answers instead of bInventoryShown when set
    bool bItemTaken = false;                  // HandItemPos's answer
    std::function<bool(int32_t nWindowType, int32_t nOperation, int32_t nPos)> kHandItemPos; // instead, when set
    std::function<void(bool bEnable)> kOnInventoryWindowsEnabled; // runs after the record
    CsC_AvObject* pTargetWindowObject = nullptr;
    uint32_t nSelectedQuest = 0;

    // --- records ---
    std::vector<std::string> kCalls;
    std::vector<CsC_AvObject*> kDeleted;
    std::vector<CsC_Object*> kLoaded;         // the owners of the load requests
    std::vector<std::string> kLoadPaths;
    std::vector<CsC_AvObject*> kReleased;
    std::vector<sFIGURE> kFigures;
    std::vector<std::pair<CsC_AvObject*, bool>> kTargets; // every SetTarget: the target, the mark shown
    std::vector<uint32_t> kPortraitsAsked;    // by model
    std::vector<cCharImage*> kPortraitsReleased;
    std::vector<sGATE> kGates;
    std::vector<CsC_AvObject*> kDeadMonsters;
    std::vector<sMARK> kNpcMarks;
    std::vector<int32_t> kGotchaStates;
    CsC_AvObject* pWindowsTamer = nullptr;
    std::vector<CsC_AvObject*> kNpcWindows;   // the NPCs the NPC window opened on
    std::vector<std::pair<uint32_t, int32_t>> kZoneMap; // (map id, region)
    std::vector<int32_t> kNotices;            // the region notice keys
    std::vector<std::pair<std::wstring, int32_t>> kBanners; // the place banners: name, kind
    std::vector<int32_t> kEnchantCards;
    std::vector<std::pair<uint32_t, std::wstring>> kTutorialStarts; // the guide NPC and its name
    std::vector<uint32_t> kSpriteItems;
    std::vector<CsC_AvObject*> kQuickEvolPartners;
    std::vector<std::vector<int32_t>> kUnsealAnswers; // answer, p, q
    std::vector<std::vector<int32_t>> kResealAnswers;
    std::vector<std::pair<int32_t, uint32_t>> kTactics; // the mercenary frames: slot, base evolution unit
    std::vector<std::vector<int32_t>> kHandedItems; // window type, operation, position
    std::vector<std::vector<int32_t>> kOpenedByItem; // window type, beside the inventory (1/0), the tamer's x or -1
    std::vector<bool> kBagsEnabled;           // each enabling (true) or disabling (false) of the bag windows
    cBaseWindow* pSummonWindow = nullptr;
    std::vector<int32_t> kHighlights;
    std::vector<int32_t> kStatusLevels;
    std::vector<bool> kPartnerDown;           // every fall (true) and return (false)
    std::vector<cResist::sCHAR_QUICKSLOT*> kExtraBars;
    std::vector<bool> kQuestRefreshes;        // the keep-description flag of each refresh
    int32_t nSelectedQuestAsked = 0;
    std::vector<int32_t> kQuestSlots;
    std::vector<std::wstring> kQuestTalks;
    std::vector<std::wstring> kEmotions;      // the emotions the player's tamer was made to play, by name

private:
    template <class... A>
    void Note(const char* szOperation, const A&... kArgs)
    {
        std::string kLine = szOperation;
        ((kLine += " " + Word(kArgs)), ...);
        kCalls.push_back(kLine);
    }
    template <class N>
    static std::string Word(N nValue)
    {
        if constexpr (std::is_same_v<N, bool>)
            return nValue ? "1" : "0";
        else
            return std::to_string(static_cast<long long>(nValue));
    }

    IWorldHost* m_pReplaced;
};

} // namespace test
