#pragma once
// What the game protocol's handlers need of particular game windows above them (the hatching, enchant,
// capsule, shop, quiz and team-match windows, the label mark, the pop-up menu, the banners and the
// boss-gate warning scene). Windows by type id are the shell's window service (IWindows), the message
// boxes its message-box service (IMessageBoxes). Start-up installs the implementation (SetGameWindows);
// tests install fakes. Every operation of this base answers as if no window manager existed: no window
// is shown and nothing changes. Main thread only.
//
// An operation is added here by the first handler that needs it.

#include <cstdint>
#include <string>

class cPacket;
struct sACCESSORY_VALUES;
struct sBOSS_ENTRY;
struct sGOTCHA_RESULT;
struct sRAID_RANK_ROW;

namespace net {

class IGameCharacter;

// One row of a team-match ranking list: the rank with ".", the name shown and the score.
struct sVANTOR_ROW
{
    std::wstring strRank;
    std::wstring strName;
    std::wstring strScore;
};
constexpr int kVantorRows = 10;

// What a partner line may name, each by its id (0: absent): the line's [QUEST], [NPC], [SKILL] and [PELKO]
// tokens become these names.
struct sPELKO_TALK_CONTEXT
{
    int32_t nQuestID = 0;
    int32_t nNpcID = 0;
    int32_t nSkillID = 0;
    int32_t nSpeciesID = 0;

    static sPELKO_TALK_CONTEXT Quest(int32_t nID) { sPELKO_TALK_CONTEXT k; k.nQuestID = nID; return k; }
    static sPELKO_TALK_CONTEXT Npc(int32_t nID) { sPELKO_TALK_CONTEXT k; k.nNpcID = nID; return k; }
    static sPELKO_TALK_CONTEXT Skill(int32_t nID) { sPELKO_TALK_CONTEXT k; k.nSkillID = nID; return k; }
    static sPELKO_TALK_CONTEXT Species(int32_t nID) { sPELKO_TALK_CONTEXT k; k.nSpeciesID = nID; return k; }
};

class IGameWindows
{
public:
    virtual ~IGameWindows() = default;

    // --- windows of a particular type ---
    virtual void UnbindHatchWindow(); // the hatching window (64) serves no NPC (cMakeTactics::SetTarget)
    // The own partner says a talk-table line (the one way every library makes it speak); the context (null:
    // none) names what the line's tokens stand for. True when the line was shown.
    virtual bool ShowPelkoTalk(int32_t nTalkID, const sPELKO_TALK_CONTEXT* pContext);
    virtual uint32_t GetTalkNpcID(); // the NPC the window manager talks with; 0 for none
    virtual void ResetGotchaWindow(); // the capsule window (132, cGotchaMachine) starts over
    // The capsule window opens with a value for the window manager's NPC, with the sum of the prize
    // counts and the value after it.
    virtual void OpenGotchaWindow(uint32_t nValue, uint32_t nCountSum, uint32_t nNext);
    // The capsule window takes a draw's result: it keeps the values, takes its coin items from the
    // inventory and plays the result.
    virtual void ApplyGotchaResult(const sGOTCHA_RESULT& kResult);
    virtual void OpenInventoryWindows(); // every inventory window (50), one per open bag
    virtual void AddItemShowEntry(uint32_t nItemID); // the item display window (84) lists an item id
    // The element-attach window (74, cElementItem_Attach) reads the rest of a result frame itself:
    // result 0 its attach result, 1 its second result, 2 its third result.
    virtual void ReadElementResult(int32_t nResult, cPacket& kPacket);
    // The accessory window (136, cAccessory) takes an accessory's values; with bRefresh it is marked for
    // refresh.
    virtual void SetAccessoryValues(const sACCESSORY_VALUES& kValues, bool bRefresh);
    // A shown window of a type and sub type is told an event.
    virtual void NotifyWindow(int32_t nType, int32_t nSubType, int32_t nEvent);
    virtual void NotifyTamerWindow(); // the tamer window (type 3) is told about the own tamer
    // The own tamer's guild changed: the tamer status window (type 52) shows its name and guild again.
    virtual void RefreshTamerNameAndGuild();
    virtual void PlayInterfaceSound(int32_t nSound);
    virtual void DeleteNameDialog();     // cCreateName::DeleteInstance
    virtual void RefreshOnServerNotice(); // the refresh step a server notice (1052) asks for

    // --- the hatching window (type 64, cMakeTactics) ---
    virtual void SetHatchStep(int32_t nStep); // moves to the step and resets its button

    // --- the enchant window (type 66, cEnchantTactics) and its scene (CKestCenter) ---
    enum eEnchantPlay : int32_t {
        ENCHANT_FAIL = 0,    // CKestCenter::PlayEnchantFail
        ENCHANT_SUCCESS = 1, // CKestCenter::PlayEnchantSuccess
        ENCHANT_CANCEL = 2,  // CKestCenter::PlayEnchantCancel (no item value)
    };
    virtual uint32_t GetEnchantItem(); // the selected item value
    virtual void EndEnchantWait();
    virtual void NotifyEnchantStats(); // new enchant values arrived
    virtual void RefreshEnchant();
    virtual void PlayEnchant(int32_t nPlay, uint32_t nItem); // eEnchantPlay

    // --- marks and ranks ---
    virtual void AddGuildMark(uint32_t nA, uint32_t nB, uint32_t nC); // the guild-mark list
    virtual void AddMark(uint32_t nID, uint32_t nValue);             // the mark list
    virtual void RemoveMark(uint32_t nID);
    virtual void ClearRaidRank(); // the raid-rank window (type 128, cRaidRank)
    virtual void AddRaidRankRow(const sRAID_RANK_ROW& kRow);

    // --- the encyclopedia (type 141), the capsule evolution (143) and the capture animation ---
    virtual uint32_t GetEncyclopediaEntryID(); // the entry id kept for the last reward request
    virtual void NotifyCapsuleEvolution(bool bSuccess);
    // cTacticsAni: the mode flag, then the start with a model and the own tamer.
    virtual void SetTacticsAniMode(int32_t nMode);
    virtual void StartTacticsAni(uint32_t nModelID);

    // The object the target window (type 5) shows, or null.
    virtual IGameCharacter* GetTargetWindowObject();
    // A floating number at a world position, turned by an angle in radians, in a style (0 plain, 1 a
    // monster's, 2 a change of the own characters) with a flag.
    virtual void ShowDamageNumber(int32_t nValue, float fX, float fY, float fZ, float fAngle, int32_t nStyle,
                                  int32_t nFlag);

    // The quest windows follow a replaced quest progress: the quest guide window (63) rebuilds its list, the
    // quest list (61) when it exists, and the device quest window (15) is refreshed or opened when the
    // device quest part has something to show.
    virtual void RebuildQuestWindows();

    // cBossScene::StartWarning: the boss warning counts down from the time in milliseconds.
    virtual void StartWarning(float fMilliseconds);

    // --- marks and menus ---
    // The label mark value each own tamer created later shows on its overhead label.
    virtual void SetLabelMark(uint8_t nMark);
    virtual void ClearPopUpTarget(); // cPopUpWindow's target
    virtual void ClosePersonStore();          // the open personal shop window closes and is forgotten
    virtual std::wstring GetNameWindowText(); // window type 13's name text; empty when absent

    // --- community ---
    virtual bool IsOpenNpcWindow(int32_t nArg); // cGameInterface::IsOpenNpcWindow
    virtual bool HasParty();                    // the party content holds a party

    // --- the shops: the personal shop window (56, cPersonStore) and the consignment window (76) ---
    virtual void RefreshCaption();                 // cPersonStore::RefreshCaption
    virtual void RefreshMainButton();              // cPersonStore::RefreshMainButton
    virtual void SetTitleEditable(bool bEditable); // cPersonStore::SetTitleEditable
    virtual void OnSellingStopped();               // cPersonStore::OnSellingStopped
    virtual void OnOwnShopListed();                // cPersonStore::OnOwnShopListed
    // The shown consignment storage window's answers: the storage list (1523) and the collection (1521)
    // with their results, the withdrawal of the shop (1517, results 99 and 100).
    virtual void OnListAnswer(uint32_t nResult);
    virtual void OnCollectAnswer(uint32_t nResult);
    virtual void OnWithdrawAnswer();
    // cQuestArrow::ReleaseArrow, when the arrow is active and points at a target of the kind.
    virtual void ReleaseQuestArrow(int32_t nTargetKind);

    // --- the quiz event: its sprite (window 84, cBGSprite, by sub id) and its window (135) ---
    virtual bool IsShowSprite(int32_t nSubID);
    // Opens the sprite of the sub id with an open value, without sound, and gives it an auto-open state.
    virtual void OpenSprite(int32_t nSubID, int32_t nOpenValue, int32_t nAutoOpen);
    virtual void CloseSprite(int32_t nSubID);
    virtual void RestartQuizTimer(); // cSuneungEvent's question timer restarts at the current tick
    virtual void PlayInterfaceSoundFile(const char* szFile);

    // --- the card-vote event (window 148) and the count picker (cSeparate) ---
    // The window manager's card-vote data take the renew time (server seconds) and both rows of counts.
    virtual void SetCardVoteData(uint32_t nRenewTime, const uint32_t (&aCountsA)[5], const uint32_t (&aCountsB)[5]);
    // cSeparate::Close, when the count picker is open for a window of the owner type.
    virtual void CloseSeparate(int32_t nOwnerType);

    // --- the team match: its window (134, cVantorMatching) and the window manager's team-match data ---
    // Opens the window (sub id 0, open value 0, with sound) and hands it the NPC the talk menu kept.
    virtual void OpenVantorMatch();
    // The next update time text (code page 949, at most 31 bytes) and the valid-until server time.
    virtual void SetVantorMatchTimes(const char* szUpdateTime, uint32_t nValidUntil);
    // Stores the total of team 1 or 2, then tells the window both totals.
    virtual void SetVantorMatchTotal(int32_t nTeam, uint32_t nTotal);
    // Own contribution, own ranking (0 unranked) and team (0 none, 1, 2).
    virtual void SetVantorMatchOwn(uint32_t nContribution, uint16_t nRanking, int32_t nTeam);
    // The two ranking lists of ten rows each; the window shows each row in the UI font, size 9, grey 0.98.
    virtual void SetVantorMatchLists(const sVANTOR_ROW (&aFirst)[kVantorRows], const sVANTOR_ROW (&aSecond)[kVantorRows]);
    virtual uint32_t GetVantorMatchContribution();
    virtual void SetVantorMatchContribution(uint32_t nContribution);
    // The inventory slot and count the window holds for the hand-in; false when the window is absent.
    virtual bool GetVantorMatchHandIn(int32_t& nInvenSlot, uint32_t& nCount);
    virtual void ResetVantorMatchCount(); // the count input back to 0, its display refreshed
    virtual void RefreshVantorMatch();    // the window re-reads its texts

    // --- the announcement banner (cGlobalMessage) ---
    // An announcement of a kind (1, 1605, 1606, 1609) with up to four texts in code page 949 (never null;
    // unused ones empty); the banner shows nothing for an empty first text.
    virtual void AddGlobalMessage(int32_t nKind, const char* szText1, const char* szText2, const char* szText3,
                                  const char* szText4);

    // --- the boss-gate warning scene (cBossScene) ---
    virtual void ClearBossList();
    virtual void AddBoss(const sBOSS_ENTRY& kEntry);
};

IGameWindows& GetGameWindows();
// Installs the windows (null restores the do-nothing ones) and returns the ones it replaces (or null).
IGameWindows* SetGameWindows(IGameWindows* pWindows);

} // namespace net
