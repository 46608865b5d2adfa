#include "client/app/services/WorldHostApp.h"

#include "client/app/game/cWorldMarks.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/table/CsTamerMng.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/EnchantWindows.h"
#include "client/windows/character/HatchingWindows.h"
#include "client/windows/character/OvrelWindows.h"
#include "client/windows/character/SealWindows.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/commerce/WarehouseWindows.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/hud/cJumpBuster.h"
#include "client/windows/hud/cMainBar.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/windows/hud/cRegionBanner.h"
#include "client/windows/hud/cTacticsWindow.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/windows/hud/cTargetWindow.h"
#include "client/windows/quest/QuestWindows.h"
#include "client/windows/quest/map/MapWindows.h"
#include "client/windows/quest/tutorial/cTutorialGuideUI.h"
#include "client/windows/system/QuickEvolWindows.h"
#include "client/world/characters/CNpc.h"
#include "client/world/IWorldHost.h"
#include "client/world/scenes/cTalkScene.h"

#include <cwchar>

namespace {

// The option word of an emotion request: the emotion is shown.
constexpr uint32_t kEmotionShown = 1;

// The application's answers to the world library: the world marks, while they exist.
class WorldHostApp : public IWorldHost
{
public:
    void DeleteObject(CsC_AvObject* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->DeleteObject(pObject);
        else
            IWorldHost::DeleteObject(pObject);
    }
    void QueueLoaderUnit(sTCUnit* pUnit) override { cWorldMarks::QueueLoaderUnit(pUnit); }
    void ReleaseObject(CsC_AvObject* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->ReleaseObject(pObject);
    }
    void AddNpcMark(uint32_t nObjectUID, const NiPoint3& kPos, uint32_t nKind) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->AddNpcMark(nObjectUID, kPos, nKind);
    }
    void AddFigure(const NiPoint3& kPos, float fHeading, float fAniTime, int32_t nKind) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->AddFigure(kPos, fHeading, fAniTime, nKind);
    }
    void SetTarget(CsC_AvObject* pTarget, bool bShowMark) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->SetTarget(pTarget, bShowMark);
    }
    CsC_AvObject* GetTarget() override { return g_pWorldMarks != nullptr ? g_pWorldMarks->GetTarget() : nullptr; }
    cCharImage* GetPortrait(uint32_t nModelID) override
    {
        return g_pWorldMarks != nullptr ? g_pWorldMarks->GetPortrait(nModelID) : nullptr;
    }
    void ReleasePortrait(cCharImage* pImage) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->ReleasePortrait(&pImage);
    }
    void AddMonsterGate(const NiPoint3& kPos, float fSize, CsC_AvObject* pObject) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->AddGateEffect(kPos, fSize, pObject);
    }
    void AddDeadMonster(CsC_AvObject* pMonster) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->QueueDeadMonster(pMonster);
    }
    void ShowMovePoint(const NiPoint3& kPos) override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->ShowMovePoint(kPos.x, kPos.y, kPos.z);
    }
    void HideMovePoint() override
    {
        if (g_pWorldMarks != nullptr)
            g_pWorldMarks->HideMovePoint();
    }
    // The banner announces the map on entering it and each named region entered after; the mini map
    // names the region the tamer stands in, the one it entered the map in too.
    void SetRegionName(const wchar_t* szName, int32_t nKind) override
    {
        if (g_pRegionBanner != nullptr && szName != nullptr)
            g_pRegionBanner->SetRegionName(szName, nKind);
    }
    // The mini map names the region the tamer stands in, and the zone map keeps it.
    void SetZoneMapRegion(uint32_t nMapID, int32_t nRegion) override { MapWindows::SetTamerRegion(nMapID, nRegion); }
    void RefreshMapWindows() override { MapWindows::RefreshMapWindows(); }
    void SetMiniMapArrow(bool bShown) override { MapWindows::SetMiniMapArrow(bShown); }
    void RefreshSmallMap() override { MapWindows::RefreshSmallMap(); }
    const char* GetBossMusic() override
    {
        return g_pBossScene != nullptr && g_pBossScene->HasAppearedBoss() ? cBossScene::kBossMusic : nullptr;
    }
    void SetQuickEvolPartner(CsC_AvObject* pPartner) override { QuickEvolWindows::SetPartner(pPartner); }
    void ActQuickEvolution() override { QuickEvolWindows::ActPending(); }
    CsC_AvObject* GetQuickEvolTarget() override { return QuickEvolWindows::GetRequestTarget(); }
    void GetQuickEvolValues(int32_t& nFirst, int32_t& nSecond) override
    {
        QuickEvolWindows::GetRequestValues(nFirst, nSecond);
    }
    void HighlightQuickEvol(int32_t nButton) override { QuickEvolWindows::Highlight(nButton); }
    void StartQuickEvolCooldown() override { QuickEvolWindows::StartCooldown(); }
    // A customer's click on a shop owner opens window 56 at that shop.
    void OpenPersonalShop(int32_t nMode, CsC_AvObject* pOwner) override { OpenPersonStoreAt(nMode, pOwner); }
    bool IsTradeShown() override { return cGameInterface::IsShowWindowSafe(WT_TRADE); }
    void RefreshElementScan() override { RefreshElementCheck(); }
    // The tutorial model (content 36) guides while it runs; without one nothing runs.
    bool IsTutorialRunning() override
    {
        AdaptTutorialQuest kTutorial;
        if (g_pContentsSystem != nullptr)
            kTutorial.SetContents(g_pContentsSystem->GetContents(CONTENTS_TUTORIAL));
        return kTutorial.IsTutorialRunning();
    }
    void ContinueTutorial() override { cTutorialGuideUI::ContinueTutorial(); }
    void StartTutorial(uint32_t nNpcID, const wchar_t* szNpcName) override
    {
        cTutorialGuideUI::StartTutorial(nNpcID, szNpcName);
    }
    // The reward box's capsule pop-up (window 84 in its capsule mode) shows the item.
    void ShowRewardSpriteItem(uint32_t nItemID) override
    {
        if (cBGSprite* pSprite = cBGSprite::Find(cBGSprite::MODE_CAPSULE))
            pSprite->SetItemID(nItemID);
    }
    void PlayQuestScene(int32_t nSceneID) override
    {
        if (g_pTalkScene != nullptr)
            g_pTalkScene->Start(nSceneID);
    }
    // The emotion of the table's name goes to the game server, which shows it to everyone around
    // (the player's tamer included) with its 1058; without a server there is nobody to show it.
    void PlayTamerEmotion(const wchar_t* szName) override
    {
        if (g_pTamerMng == nullptr || szName == nullptr || net::g_pGame == nullptr)
            return;
        for (const auto& [nID, pEmotion] : g_pTamerMng->GetEmotionMap()) {
            if (pEmotion != nullptr && std::wcscmp(pEmotion->szName, szName) == 0) {
                net::g_pGame->SendChatMsg_1058(static_cast<uint32_t>(nID), kEmotionShown);
                return;
            }
        }
    }

    // --- the HUD frames ---
    void SetWindowsTamer(CsC_AvObject* pTamer) override
    {
        if (auto* pFrame = cGameInterface::GetWindowSafe<cTamerWindow>())
            pFrame->SetTamer(pTamer);
        if (auto* pBar = cGameInterface::GetWindowSafe<cQuickSlot>(cQuickSlot::BAR_TAMER))
            pBar->SetOwner(pTamer);
    }
    void SetQuickSlotPartner(CsC_AvObject* pPartner) override
    {
        if (auto* pBar = cGameInterface::GetWindowSafe<cQuickSlot>(cQuickSlot::BAR_PARTNER))
            pBar->SetOwner(pPartner);
    }
    void SetExtraSlotData(cResist::sCHAR_QUICKSLOT* pRecord) override
    {
        if (auto* pBar = cGameInterface::GetWindowSafe<cQuickSlot>(cQuickSlot::BAR_EXTRA))
            pBar->SetExtraSlotData(pRecord);
    }
    void SetBuffWindowsList(cBuffList* pList) override
    {
        for (int nSub : {cBuffInfo::SUB_TAMER, cBuffInfo::SUB_THIRD})
            if (auto* pRow = cGameInterface::GetWindowSafe<cBuffInfo>(nSub))
                pRow->SetBuff(pList);
    }
    void SetPartnerBuffList(cBuffList* pList) override
    {
        if (auto* pRow = cGameInterface::GetWindowSafe<cBuffInfo>(cBuffInfo::SUB_PARTNER))
            pRow->SetBuff(pList);
    }
    void BindMainPartner(CsC_AvObject* pPartner) override
    {
        if (auto* pFrame = cGameInterface::GetWindowSafe<cMainPelkoWindow>())
            pFrame->SetPelko(pPartner);
    }
    void SetPartnerBattleMark(bool bOn) override
    {
        if (auto* pFrame = cGameInterface::GetWindowSafe<cMainPelkoWindow>())
            pFrame->SetBattle(bOn);
    }
    // In battle the seal master cannot be called.
    void SetMainBarBattleLayout(bool bBattle) override
    {
        if (auto* pBar = cGameInterface::GetWindowSafe<cMainBar>())
            pBar->SetButtonEnable(cMainBar::BUTTON_SEAL_MASTER, !bBattle);
    }
    void SetPartnerDown(bool bDown) override
    {
        if (auto* pFrame = cGameInterface::GetWindowSafe<cMainPelkoWindow>())
            pFrame->SetBlink(bDown);
        if (auto* pBar = cGameInterface::GetWindowSafe<cMainBar>())
            pBar->SetButtonEnable(cMainBar::BUTTON_SEAL_MASTER, !bDown);
    }
    void SetTactics(int32_t nSlot, uint32_t nBaseEvoUnit) override
    {
        if (auto* pSlot = cGameInterface::GetWindowSafe<cTacticsWindow>(nSlot))
            pSlot->SetTactics(nBaseEvoUnit);
    }
    CsC_AvObject* GetTargetWindowObject() override
    {
        auto* pWindow = cGameInterface::GetWindowSafe<cTargetWindow>();
        return pWindow != nullptr ? pWindow->GetTargetObject() : nullptr;
    }
    // The summon window a tamer skill just opened is the manager's current window: on top, with the
    // focus, so the name typed next goes to it.
    void SetSummonWindow(cBaseWindow* pWindow) override
    {
        if (g_pGameIF != nullptr && pWindow != nullptr && pWindow->IsShowWindow())
            g_pGameIF->RequestRaise(pWindow, true);
    }

    // --- the player's partner ---
    void CloseTargetWindow() override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->CloseWindow(WT_TARGET);
    }
    // The partner fell: the interface closes what it closes for a death.
    void CloseWindowsForDeath() override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->OnDieAll();
    }
    // A partner change was answered: the tamer status window drops its deletion dialog.
    void RefreshTamerStatus() override { CloseTamerDeleteDialog(); }
    // --- the quest windows ---
    void RefreshQuestWindows(bool bKeepDescription) override { QuestWindows::Refresh(bKeepDescription); }
    void NotifyQuestSlot(int32_t nSlot) override { QuestWindows::OnQuestSlotTaken(nSlot); }
    uint32_t GetSelectedQuestID() override { return QuestWindows::GetShownQuestID(); }
    // The tamer reached a clicked NPC: the talk window opens on it.
    void OpenNpcWindow(CsC_AvObject* pNpc) override { QuestWindows::OpenNpcTalk(pNpc); }
    bool GetTalkNpc(uint32_t& nNpcID) override
    {
        const CNpc* pNpc = AsNpc(QuestWindows::GetTalkNpc());
        if (pNpc == nullptr)
            return false;
        nNpcID = pNpc->GetNpcID();
        return true;
    }
    void ShowQuestButton() override { QuestWindows::ShowQuestButton(); }
    void ShowQuestTalk(const wchar_t* szText) override { QuestWindows::ShowQuestTalk(szText); }
    void ClosePartnerStatus() override
    {
        if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(WT_PARTNER_STATUS))
            g_pGameIF->CloseWindow(WT_PARTNER_STATUS);
    }
    // The partner status window, when shown, follows the partner.
    void RefreshPartnerStatus() override { RefreshPartnerStatusWindow(); }
    void SetPartnerStatusCreature(uint32_t nCreatureID) override { ::SetPartnerStatusCreature(nCreatureID); }
    void SetPartnerStatusLevel(int32_t nLevel) override { ::SetPartnerStatusLevel(nLevel); }
    void ShowPartnerEvolutionPage() override { ShowPartnerStatusEvolutionPage(); }
    // The enchant card scene: the enchant window sends its request for the picked card and tells whether a
    // clone is registered. The accessory window holds item moves and uses while it runs or holds a result.
    bool SendEnchantCard(int32_t) override { return SendEnchantCardRequest(); }
    bool IsEnchantPartnerSelected() override { return HasEnchantClone(); }
    bool IsAccessoryBusy() override { return ::IsAccessoryBusy(); }
    // The seal requests complete at once: the shown unsealing or resealing popup completes and closes.
    void AnswerUnseal(int32_t nCardIndex, int32_t nCount, int32_t nNeeded) override
    {
        CompleteUnsealRequest(nCardIndex, nCount, nNeeded);
    }
    void AnswerReseal(int32_t nSealID, int32_t nCount, int32_t nNeeded) override
    {
        CompleteResealRequest(nSealID, nCount, nNeeded);
    }
    // The bags: the sort asks for the main bag and holds them all while it runs.
    bool IsInventoryShown() override { return ::IsInventoryShown(); }
    void SetInventoryWindowsEnabled(bool bEnable) override { ::SetInventoryWindowsEnabled(bEnable); }
    // The bag that shows a rename item opens its naming dialog; the accessory and enchant windows place
    // the item; the teleport list an item of type 157 opened keeps the item's position.
    bool HandItemPos(int32_t nWindowType, int32_t nOperation, int32_t nPos) override
    {
        if (nWindowType == WT_INVENTORY)
            return HandBagItem(nOperation, nPos);
        if (nWindowType == WT_ACCESSORY)
            return HandAccessoryItem(nPos);
        if (nWindowType == WT_ENCHANT_TACTICS)
            return HandEnchantItem(nPos);
        if (nWindowType != cJumpBuster::kWindowType || g_pGameIF == nullptr)
            return false;
        auto* pList = cGameInterface::GetShownWindowSafe<cJumpBuster>(nWindowType, 0);
        if (pList == nullptr)
            return false;
        pList->SetItemPos(nPos);
        return true;
    }
    // The incubator model's result animation ended: the hatching window applies the result.
    void OnHatchAniEnd() override { ApplyHatchingResult(); }
    // The portable incubator item opened the hatching window: it serves the incubator it places. The
    // portable warehouse keeps the tamer's position it closes itself away from; the egg scan and sale
    // windows stand beside the bag and keep it too.
    void OpenedByItem(int32_t nWindowType, bool bBesideInventory, const NiPoint3* pTamerPos) override
    {
        const float afPlace[2] = {pTamerPos != nullptr ? pTamerPos->x : 0.0f, pTamerPos != nullptr ? pTamerPos->y : 0.0f};
        if (nWindowType == WT_MAKE_TACTICS)
            UsePortableIncubator();
        else if (nWindowType == WT_WAREHOUSE && pTamerPos != nullptr)
            SetWarehouseOpenPos(pTamerPos->x, pTamerPos->y);
        else
            PlaceOvrelWindowByItem(nWindowType, bBesideInventory, pTamerPos != nullptr ? afPlace : nullptr);
    }

private:
};

WorldHostApp s_kHooks;

} // namespace

IWorldHost& GetWorldHostApp()
{
    return s_kHooks;
}
