#pragma once
// Recording fakes of the game protocol's four ports (client/network/port), all writing to one shared
// call log (CallLog.h), so a test reads what happened, and in which order, as text: the world and the
// player data (support/client's FakeGameWorld and FakePlayerData), the characters (FakeCharacter.h) and,
// here, the windows (and every window asked for by type id, through the shell's window service's fake).
// The fakes answer from what the test placed in them (characters, shown windows, item
// slots).

#include "client/network/GamePayloads.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "support/client/FakeGameWorld.h"
#include "support/client/FakePelkoTalk.h"
#include "support/client/FakePlayerData.h"
#include "support/client/FakeWindows.h"
#include "support/net/game/CallLog.h"
#include "support/net/game/FakeCharacter.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test {

class FakeGameWindows : public net::IGameWindows
{
public:
    explicit FakeGameWindows(CallLog& log) : m_log(log) {}

    void StartWarning(float fMilliseconds) override;
    void RebuildQuestWindows() override;
    void ShowDamageNumber(int32_t nValue, float fX, float fY, float fZ, float fAngle, int32_t nStyle,
                          int32_t nFlag) override;
    net::IGameCharacter* GetTargetWindowObject() override { return targetWindowObject; }
    net::IGameCharacter* targetWindowObject = nullptr;
    struct Number
    {
        int32_t value;
        float x, y, z, angle;
        int32_t style, flag;
    };
    std::vector<Number> numbers;
    void SetLabelMark(uint8_t nMark) override;
    void ClearPopUpTarget() override;
    void ClosePersonStore() override;
    std::wstring GetNameWindowText() override { return nameWindowText; }
    std::wstring nameWindowText;
    bool IsOpenNpcWindow(int32_t) override { return npcWindowOpen; }
    bool HasParty() override { return hasParty; }
    bool npcWindowOpen = false;
    bool hasParty = false;
    void RefreshCaption() override;
    void RefreshMainButton() override;
    void SetTitleEditable(bool bEditable) override;
    void OnSellingStopped() override;
    void OnOwnShopListed() override;
    void OnListAnswer(uint32_t nResult) override;
    void OnCollectAnswer(uint32_t nResult) override;
    void OnWithdrawAnswer() override;
    void ReleaseQuestArrow(int32_t nTargetKind) override;
    // Each announcement, its texts as received (code page 949 bytes).
    struct Announcement
    {
        int32_t kind;
        std::array<std::string, 4> texts;
    };
    std::vector<Announcement> announcements;
    struct CardVote
    {
        uint32_t renewTime;
        std::array<uint32_t, 5> countsA, countsB;
    };
    std::vector<CardVote> cardVotes; // what SetCardVoteData gave
    void SetCardVoteData(uint32_t nRenewTime, const uint32_t (&aCountsA)[5], const uint32_t (&aCountsB)[5]) override;
    void CloseSeparate(int32_t nOwnerType) override;
    // The team-match data as the handlers left them.
    struct VantorMatch
    {
        std::string updateTime;
        uint32_t validUntil = 0;
        uint32_t totals[2] = {};
        uint32_t contribution = 0;
        uint16_t ranking = 0;
        int32_t team = 0;
        std::vector<net::sVANTOR_ROW> first, second;
        bool handInHeld = false; // the window holds a hand-in (inventory slot and count below)
        int32_t handInSlot = 0;
        uint32_t handInCount = 0;
    };
    VantorMatch vantor;
    void OpenVantorMatch() override;
    void SetVantorMatchTimes(const char* szUpdateTime, uint32_t nValidUntil) override;
    void SetVantorMatchTotal(int32_t nTeam, uint32_t nTotal) override;
    void SetVantorMatchOwn(uint32_t nContribution, uint16_t nRanking, int32_t nTeam) override;
    void SetVantorMatchLists(const net::sVANTOR_ROW (&aFirst)[net::kVantorRows],
                             const net::sVANTOR_ROW (&aSecond)[net::kVantorRows]) override;
    uint32_t GetVantorMatchContribution() override { return vantor.contribution; }
    void SetVantorMatchContribution(uint32_t nContribution) override;
    bool GetVantorMatchHandIn(int32_t& nInvenSlot, uint32_t& nCount) override;
    void ResetVantorMatchCount() override;
    void RefreshVantorMatch() override;
    void AddGlobalMessage(int32_t nKind, const char* szText1, const char* szText2, const char* szText3,
                          const char* szText4) override;
    void ClearBossList() override;
    void AddBoss(const sBOSS_ENTRY& kEntry) override;
    void UnbindHatchWindow() override;
    bool ShowPelkoTalk(int32_t nTalkID, const net::sPELKO_TALK_CONTEXT* pContext) override;
    std::vector<FakePelkoTalk::sTALK> talks; // every partner line with the context it came with
    uint32_t GetTalkNpcID() override { return talkNpcID; }
    void ResetGotchaWindow() override;
    void OpenGotchaWindow(uint32_t nValue, uint32_t nCountSum, uint32_t nNext) override;
    void ApplyGotchaResult(const sGOTCHA_RESULT& kResult) override;
    void OpenInventoryWindows() override;
    void AddItemShowEntry(uint32_t nItemID) override;
    std::vector<sGOTCHA_RESULT> gotchaResults;
    uint32_t talkNpcID = 0;
    void ReadElementResult(int32_t nResult, cPacket& kPacket) override;
    void SetAccessoryValues(const sACCESSORY_VALUES& kValues, bool bRefresh) override;
    std::vector<uint32_t> elementWords;  // the first word ReadElementResult read of each frame
    std::vector<sACCESSORY_VALUES> accessories;
    void NotifyWindow(int32_t nType, int32_t nSubType, int32_t nEvent) override;
    void NotifyTamerWindow() override;
    void RefreshTamerNameAndGuild() override;
    void PlayInterfaceSound(int32_t nSound) override;
    void DeleteNameDialog() override;
    void RefreshOnServerNotice() override;
    void SetHatchStep(int32_t nStep) override;
    uint32_t GetEnchantItem() override { return enchantItem; }
    void EndEnchantWait() override;
    void NotifyEnchantStats() override;
    void RefreshEnchant() override;
    void PlayEnchant(int32_t nPlay, uint32_t nItem) override;
    void AddGuildMark(uint32_t nA, uint32_t nB, uint32_t nC) override;
    void AddMark(uint32_t nID, uint32_t nValue) override;
    void RemoveMark(uint32_t nID) override;
    void ClearRaidRank() override;
    void AddRaidRankRow(const sRAID_RANK_ROW& kRow) override;
    uint32_t GetEncyclopediaEntryID() override { return encyclopediaEntryID; }
    void NotifyCapsuleEvolution(bool bSuccess) override;
    void SetTacticsAniMode(int32_t nMode) override;
    bool IsShowSprite(int32_t nSubID) override { return shownSprites.count(nSubID) != 0; }
    void OpenSprite(int32_t nSubID, int32_t nOpenValue, int32_t nAutoOpen) override;
    void CloseSprite(int32_t nSubID) override;
    void RestartQuizTimer() override;
    void PlayInterfaceSoundFile(const char* szFile) override;
    std::set<int32_t> shownSprites; // the sprite sub ids that count as shown
    void StartTacticsAni(uint32_t nModelID) override;

    uint32_t enchantItem = 0;
    uint32_t encyclopediaEntryID = 0;
    std::vector<sRAID_RANK_ROW> raidRows;

private:
    CallLog& m_log;
};

// The four fakes on one log, and the shell's window service's fake writing its lines to the same log,
// installed for its lifetime; what was installed before is put back when it goes.
class FakeGamePorts
{
public:
    FakeGamePorts();
    ~FakeGamePorts();
    FakeGamePorts(const FakeGamePorts&) = delete;
    FakeGamePorts& operator=(const FakeGamePorts&) = delete;

    CallLog log;
    FakeGameWorld world{log};
    FakePlayerData data{log};
    FakeGameWindows windows{log};
    FakeWindows byType;

private:
    net::IGameWindows* m_previousWindows;
};

} // namespace test
