#include "client/app/services/GameWindowsPort.h"

#include "client/network/GamePayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/ui/IWorldView.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/character/EnchantWindows.h"
#include "client/windows/character/HatchingWindows.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/windows/commerce/ElementItemWindows.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/commerce/cPersonStore.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/commerce/cUnionStore.h"
#include "client/windows/event/quiz/cSuneungEvent.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/windows/hud/cBossScene.h"
#include "client/windows/hud/cGlobalMessage.h"
#include "client/windows/hud/cQuickSlot.h"
#include "client/windows/hud/cRaidRank.h"
#include "client/windows/hud/cTamerWindow.h"
#include "client/windows/hud/cTargetWindow.h"
#include "client/windows/quest/PelkoTalkSpeech.h"
#include "client/windows/quest/QuestWindows.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cSeparate.h"
#include "client/windows/quest/map/MapWindows.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/CKestCenter.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cGameCharacter.h"
#include "client/world/scenes/cTacticsAni.h"

#include "base/StringConvert.h"
#include "net/NetText.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

sEVENT_WINDOW_STATE* EventState()
{
    return g_pGameIF != nullptr ? &g_pGameIF->GetEventState() : nullptr;
}

// The particular windows the protocol reaches, each through the window manager or its own object while
// that exists (windows by type id are the window service, the message boxes the message-box service). An
// operation not answered here keeps the port's absent answer.
class cGameWindowsPort final : public net::IGameWindows
{
public:
    uint32_t GetEncyclopediaEntryID() override
    {
        cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(cEncyclopedia::kWindowType) : nullptr;
        const auto* pEncyclopedia = dynamic_cast<const cEncyclopedia*>(pWindow);
        return pEncyclopedia != nullptr ? static_cast<uint32_t>(pEncyclopedia->GetClaimFamily()) : 0;
    }
    // --- the NPC talk window and the quest windows ---
    uint32_t GetTalkNpcID() override { return QuestWindows::GetTalkNpcID(); }
    bool ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext) override
    {
        return ::ShowPelkoTalk(nTalkID, pContext);
    }
    void RebuildQuestWindows() override { QuestWindows::RebuildDeviceQuests(); }
    // --- the event state the window manager keeps for the team match and the card vote ---
    void SetVantorMatchTimes(const char* szUpdateTime, uint32_t nValidUntil) override
    {
        if (sEVENT_WINDOW_STATE* pState = EventState()) {
            pState->kVantorMatch.kUpdateTime = szUpdateTime != nullptr ? szUpdateTime : "";
            pState->kVantorMatch.nValidUntil = nValidUntil;
        }
    }
    void SetVantorMatchTotal(int32_t nTeam, uint32_t nTotal) override
    {
        sEVENT_WINDOW_STATE* pState = EventState();
        if (pState != nullptr && (nTeam == 1 || nTeam == 2))
            pState->kVantorMatch.aTotal[nTeam - 1] = nTotal;
    }
    void SetVantorMatchOwn(uint32_t nContribution, uint16_t nRanking, int32_t nTeam) override
    {
        if (sEVENT_WINDOW_STATE* pState = EventState()) {
            pState->kVantorMatch.nContribution = nContribution;
            pState->kVantorMatch.nRanking = nRanking;
            pState->kVantorMatch.nTeam = nTeam;
        }
    }
    void SetVantorMatchLists(const net::sVANTOR_ROW (&aFirst)[net::kVantorRows],
                             const net::sVANTOR_ROW (&aSecond)[net::kVantorRows]) override
    {
        sEVENT_WINDOW_STATE* pState = EventState();
        if (pState == nullptr)
            return;
        for (int i = 0; i < net::kVantorRows; ++i) {
            pState->kVantorMatch.aFirst[i] = aFirst[i];
            pState->kVantorMatch.aSecond[i] = aSecond[i];
        }
    }
    uint32_t GetVantorMatchContribution() override
    {
        const sEVENT_WINDOW_STATE* pState = EventState();
        return pState != nullptr ? pState->kVantorMatch.nContribution : 0;
    }
    void SetVantorMatchContribution(uint32_t nContribution) override
    {
        if (sEVENT_WINDOW_STATE* pState = EventState())
            pState->kVantorMatch.nContribution = nContribution;
    }
    void SetCardVoteData(uint32_t nRenewTime, const uint32_t (&aCountsA)[5], const uint32_t (&aCountsB)[5]) override
    {
        sEVENT_WINDOW_STATE* pState = EventState();
        if (pState == nullptr)
            return;
        pState->kCardVote.nRenewTime = nRenewTime;
        for (int i = 0; i < 5; ++i) {
            pState->kCardVote.aCountsA[i] = aCountsA[i];
            pState->kCardVote.aCountsB[i] = aCountsB[i];
        }
    }
    void PlayInterfaceSoundFile(const char* szFile) override { ::PlayInterfaceSoundFile(szFile); }
    void PlayInterfaceSound(int32_t nSound) override { ::PlayInterfaceSound(nSound); }
    // The mini map's map name.
    std::wstring GetNameWindowText() override { return MapWindows::GetMapNameText(); }
    // The way the characters' own hits float: the style is the numeral set (0 plain, 1 a monster's, 2 the
    // own characters'), the flag the motion.
    void ShowDamageNumber(int32_t nValue, float fX, float fY, float fZ, float fAngle, int32_t nStyle,
                          int32_t nFlag) override
    {
        UI::GetWorldView().ShowDamageNumber(nFlag, nStyle, nValue, fX, fY, fZ, fAngle);
    }
    void ReleaseQuestArrow(int32_t nTargetKind) override
    {
        if (g_pQuestArrow == nullptr || !g_pQuestArrow->IsActive())
            return;
        const cQuestArrow::sTARGET* pTarget = g_pQuestArrow->GetTarget();
        if (pTarget != nullptr && pTarget->nType == nTargetKind)
            g_pQuestArrow->ReleaseArrow();
    }
    void ClearPopUpTarget() override
    {
        if (g_pPopUpWindow != nullptr)
            g_pPopUpWindow->ClearTarget();
    }
    // Every bag of the player's bag count opens, with its sound.
    void OpenInventoryWindows() override
    {
        if (g_pDataMng == nullptr)
            return;
        const int32_t nBags = static_cast<int32_t>(g_pDataMng->GetInven().GetPageCount());
        for (int32_t nBag = 0; nBag < nBags; ++nBag)
            OpenBag(nBag);
    }
    // The consignment storage window's answers.
    void OnListAnswer(uint32_t nResult) override
    {
        if (cUnionStore* pStore = cUnionStore::FindShown())
            pStore->OnListAnswer(nResult);
    }
    void OnCollectAnswer(uint32_t nResult) override
    {
        if (cUnionStore* pStore = cUnionStore::FindShown())
            pStore->OnCollectAnswer(nResult);
    }
    void OnWithdrawAnswer() override
    {
        if (cUnionStore* pStore = cUnionStore::FindShown())
            pStore->OnWithdrawAnswer();
    }
    // The card-vote answer ends the count picker its window opened.
    void CloseSeparate(int32_t nOwnerType) override
    {
        if (g_pSeparate != nullptr && g_pSeparate->IsShowWindow() && g_pSeparate->GetOwnerType() == nOwnerType)
            g_pSeparate->Close(true);
    }
    // The tamer rename's answer and a trade's start end the naming dialog.
    void DeleteNameDialog() override { cCreateName::DeleteInstance(); }
    // The extra quick-slot bar drops the skills the server took away.
    void NotifyWindow(int32_t nType, int32_t nSubType, int32_t nEvent) override
    {
        if (nType != cQuickSlot::kWindowType || g_pGameIF == nullptr)
            return;
        if (auto* pBar = cGameInterface::GetWindowSafe<cQuickSlot>(nSubType))
            pBar->ClearExtraSkills(nEvent);
    }
    // The event sprite pop-ups (window 84) by sub id: the quiz button and the received items.
    void RestartQuizTimer() override
    {
        if (auto* pQuiz = cGameInterface::GetShownWindowSafe<cSuneungEvent>())
            pQuiz->RestartClock();
    }
    bool IsShowSprite(int32_t nSubID) override { return cGameInterface::IsShowWindowSafe(cBGSprite::kWindowType, nSubID); }
    void OpenSprite(int32_t nSubID, int32_t nOpenValue, int32_t nAutoOpen) override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->OpenWindow(cBGSprite::kWindowType, nSubID, nOpenValue, false);
        if (cBGSprite* pSprite = cBGSprite::Find(nSubID))
            pSprite->SetState(nAutoOpen);
    }
    void CloseSprite(int32_t nSubID) override
    {
        if (g_pGameIF != nullptr)
            g_pGameIF->CloseWindow(cBGSprite::kWindowType, nSubID);
    }
    void AddItemShowEntry(uint32_t nItemID) override
    {
        if (cBGSprite* pSprite = cBGSprite::Find(cBGSprite::MODE_ITEMS))
            pSprite->AddIconID(nItemID);
    }
    bool IsOpenNpcWindow(int32_t nArg) override { return g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(nArg != 0); }
    void SetTacticsAniMode(int32_t nMode) override
    {
        if (g_pTacticsAni != nullptr)
            g_pTacticsAni->m_bSkipCamera = static_cast<uint8_t>(nMode);
    }
    void StartTacticsAni(uint32_t nModelID) override
    {
        if (g_pTacticsAni != nullptr)
            g_pTacticsAni->Start(static_cast<int32_t>(nModelID), GetCharacters().GetPlayerTamer());
    }
    // The hatching window (64): the insertion answers play their result and end the wait; the server's
    // opening binds it to the portable incubator.
    void SetHatchStep(int32_t nStep) override { SetHatchingResult(nStep); }
    void UnbindHatchWindow() override { UsePortableIncubator(); }
    // The enchant window (66): the stat its answers turn the cards for, the enchant answer's bookkeeping, the
    // gain shown again once the new record is stored, and the reset answer's report.
    uint32_t GetEnchantItem() override { return static_cast<uint32_t>(GetEnchantStat()); }
    void EndEnchantWait() override { ApplyEnchantAnswer(); }
    void RefreshEnchant() override { ShowEnchantGain(); }
    void NotifyEnchantStats() override { ApplyEnchantResetAnswer(); }
    // The accessory window (136) takes the appraisal's or the enchant's result.
    // The element answers carry nothing the attach window reads: the frame is left as it came.
    void ReadElementResult(int32_t nResult, cPacket&) override { ApplyElementResult(nResult); }
    void SetAccessoryValues(const sACCESSORY_VALUES& kValues, bool) override
    {
        SetAccessoryResult(kValues.nPosition, kValues.nRate, kValues.nFlag, kValues.aOptionKinds, kValues.aOptionValues);
    }
    // The enchant answers turn the card scene's cards (the item value is the enchanted stat kind); the
    // stats answer plays its fail effect alone.
    void PlayEnchant(int32_t nPlay, uint32_t nItem) override
    {
        if (g_pKestCenter == nullptr)
            return;
        const auto nStatKind = static_cast<int32_t>(nItem);
        if (nPlay == ENCHANT_SUCCESS)
            g_pKestCenter->ShowSuccess(nStatKind);
        else if (nPlay == ENCHANT_FAIL)
            g_pKestCenter->ShowFail(nStatKind);
        else if (nPlay == ENCHANT_CANCEL)
            g_pKestCenter->PlayFailEffect();
    }
    // The tamer frame follows the own tamer; the target window's object as the protocol sees characters.
    void NotifyTamerWindow() override
    {
        auto* pFrame = cGameInterface::GetWindowSafe<cTamerWindow>();
        if (pFrame != nullptr && g_pCharMng != nullptr)
            pFrame->SetTamer(g_pCharMng->GetMyTamer());
    }
    net::IGameCharacter* GetTargetWindowObject() override
    {
        auto* pWindow = cGameInterface::GetWindowSafe<cTargetWindow>();
        return pWindow != nullptr ? cGameCharacter::Of(pWindow->GetTargetObject()) : nullptr;
    }
    void RefreshTamerNameAndGuild() override { ::RefreshTamerNameAndGuild(); }
    // The party content (31), read through its read view, holds a party.
    bool HasParty() override
    {
        AdaptPartySystem kParty;
        if (g_pContentsSystem != nullptr)
            kParty.SetContents(g_pContentsSystem->GetContents(CONTENTS_PARTY));
        return kParty.IsInParty();
    }
    // The raid ranking's lines: the window counts them; a row without its own colour is white.
    void ClearRaidRank() override
    {
        if (cRaidRank* pWindow = RaidRankWindow())
            pWindow->ResetLines();
    }
    void AddRaidRankRow(const sRAID_RANK_ROW& kRow) override
    {
        cRaidRank* pWindow = RaidRankWindow();
        if (pWindow == nullptr)
            return;
        std::wstring strTamer;
        std::wstring strPartner;
        ToWideString(std::string(kRow.szTamerName, ::strnlen(kRow.szTamerName, sizeof(kRow.szTamerName))), strTamer,
                     kRaidNameCodePage);
        ToWideString(std::string(kRow.szGuildName, ::strnlen(kRow.szGuildName, sizeof(kRow.szGuildName))), strPartner,
                     kRaidNameCodePage);
        const float* pColour = kRow.bDefaultColor ? kRaidWhite : kRow.aColor;
        pWindow->AddLine(pWindow->GetLineCount(), static_cast<int>(kRow.nRank), strTamer, strPartner,
                         static_cast<int>(kRow.nValue), pColour[0], pColour[1], pColour[2]);
    }

    // --- the boss scene: 1059 a boss comes out, 1060 its gate opens, 1061 it is gone, 1111 a timed
    // warning, and the field-boss list of the game-data init packet ---
    void AddGuildMark(uint32_t nMonsterID, uint32_t nValue, uint32_t nCount) override
    {
        if (g_pBossScene != nullptr)
            g_pBossScene->BossAppear(nMonsterID, nValue, static_cast<int>(nCount));
    }
    void AddMark(uint32_t nMonsterID, uint32_t nCount) override
    {
        if (g_pBossScene != nullptr)
            g_pBossScene->BossGate(nMonsterID, static_cast<int>(nCount));
    }
    void RemoveMark(uint32_t nMonsterID) override
    {
        if (g_pBossScene != nullptr)
            g_pBossScene->RemoveBossEntry(nMonsterID);
    }
    void StartWarning(float fMilliseconds) override
    {
        if (g_pBossScene != nullptr)
            g_pBossScene->StartWarning(fMilliseconds);
    }
    void ClearBossList() override
    {
        if (g_pBossScene != nullptr)
            g_pBossScene->ClearBossEntries();
    }
    void AddBoss(const sBOSS_ENTRY& kEntry) override
    {
        if (g_pBossScene != nullptr)
            g_pBossScene->AddBossEntry(kEntry.nBossID, kEntry.nValue, kEntry.nCount);
    }
    // The announcements' texts travel in code page 949; the list takes them in UTF-16.
    void AddGlobalMessage(int32_t nKind, const char* szText1, const char* szText2, const char* szText3,
                          const char* szText4) override
    {
        if (g_pGlobalMessage == nullptr)
            return;
        std::wstring akTexts[4];
        const char* apTexts[4] = {szText1, szText2, szText3, szText4};
        for (int i = 0; i < 4; ++i)
            ConvertCStrToWide(akTexts[i], apTexts[i]);
        g_pGlobalMessage->AddMessage(nKind, akTexts[0], akTexts[1], akTexts[2], akTexts[3]);
    }

    // --- the personal store window (56), when it exists: the started sale (the title locked, then the
    // caption and the main button), the stopped sale and the consignment shop found to be the player's
    // own ---
    void RefreshCaption() override
    {
        if (cPersonStore* pWindow = FindPersonStore())
            pWindow->RefreshCaption();
    }
    void RefreshMainButton() override
    {
        if (cPersonStore* pWindow = FindPersonStore())
            pWindow->RefreshMainButton();
    }
    void SetTitleEditable(bool bEditable) override
    {
        cPersonStore* pWindow = FindPersonStore();
        if (pWindow != nullptr && bEditable)
            pWindow->SetTitleEditable(true);
        else if (pWindow != nullptr)
            pWindow->StartSelling();
    }
    void OnSellingStopped() override
    {
        if (cPersonStore* pWindow = FindPersonStore())
            pWindow->OnSellingStopped();
    }
    void OnOwnShopListed() override
    {
        if (cPersonStore* pWindow = FindPersonStore())
            pWindow->OnOwnShopListed();
    }
    // The friend summon ends the shop: the window goes without asking the server (no 1510, no box).
    void ClosePersonStore() override { cGameInterface::CloseWindowSafe(cPersonStore::kWindowType); }

private:
    static constexpr unsigned int kRaidNameCodePage = 949;
    static constexpr float kRaidWhite[3] = {1.0f, 1.0f, 1.0f};

    static cRaidRank* RaidRankWindow()
    {
        return cGameInterface::GetWindowSafe<cRaidRank>();
    }
};

cGameWindowsPort g_kGameWindowsPort;

} // namespace

net::IGameWindows& GetGameWindowsPort()
{
    return g_kGameWindowsPort;
}
