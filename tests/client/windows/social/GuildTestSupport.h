#pragma once
// The set-up of the guild model's tests: a live game connection (the loopback server records what is
// sent), the window manager on a 1024 x 768 screen with stand-ins for the guild window (79), the shout
// window (108), the NPC talk window (54) and a store (an NPC window), the contents registry holding the
// guild model, the player's tamer "Mia" with its overhead label, the player data with its pending-request
// queue, the guild settings of levels 1 and 2 written as the base table, and records of what the model
// printed, notified and posted to the chat.

#include "PartyTestSupport.h"

#include "client/network/CommunityPayloads.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/TempDir.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// The player's tamer, with the label the model writes the guild into.
class GuildTamer : public CTamerUser
{
public:
    explicit GuildTamer(const wchar_t* szName);
    ~GuildTamer() override;
    GuildTamer(const GuildTamer&) = delete;
    GuildTamer& operator=(const GuildTamer&) = delete;
};

class GuildObserver : public IUIContentObserver<cCommunityContent>
{
public:
    explicit GuildObserver(cCommunityContent& kModel);
    ~GuildObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // Each notification: its id and its 32-bit value (-1 without one).
    std::vector<std::pair<int, int32_t>> kSeen;
    std::vector<std::wstring> kTexts; // notification 0's texts

private:
    cCommunityContent& m_kModel;
};

class GuildTest : public FontTest
{
protected:
    static constexpr const wchar_t* kOwnName = L"Mia";
    static constexpr uint32_t kOwnTamerIndex = 1;
    // Guild level 1: 20 members and at most 5 extra slots; level 2: 30 and 10.
    static constexpr int32_t kBaseLimit1 = 20;
    static constexpr int32_t kMaxExtra1 = 5;

    void SetUp() override;
    void TearDown() override;

    static void Fire(int nEvent, void* pPayload = nullptr);
    // One member of the log-in data.
    static net::sGUILD_MEMBER Member(const std::wstring& strName, uint8_t nRank, uint16_t nMap, uint8_t nLevel = 10,
                                     uint32_t nContribution = 0);
    // Event 245 of guild "Wolves" (id 77, level 1, 2 extra slots) with the members and the notice; the
    // rank titles "R1".."R5" and descriptions "duty 1".."duty 5".
    void LogIn(const std::vector<net::sGUILD_MEMBER>& kMembers, const std::wstring& strNotice = L"");
    // The player "Mia" of a rank, with "Anna" (rank 3, online), "Bert" (rank 1) and "Cleo" (rank 2).
    void LogInAs(uint8_t nOwnRank);
    std::vector<int>& Printed() { return m_pPrinted->kPrinted; }
    // The codes printed with their first argument's text (empty without one), in order.
    std::vector<std::pair<int, std::wstring>> kPrintedTexts;
    std::vector<std::wstring> kSecondTexts; // the second argument's text of 30133 (empty for other codes)
    std::vector<int> TakePrinted();
    std::vector<int> NoteIds() const;
    std::vector<std::wstring> MemberNames() const;
    std::wstring OwnGuildLabel() const;
    static bool Exists(int nType) { return cGameInterface::IsShowWindowSafe(nType); }
    void Open(int nType) { g_pGameIF->OpenWindow(nType, 0, 0, false); }
    static std::vector<uint8_t> Name(const std::wstring& strName);
    // The chat lines of kind 3337.
    std::vector<std::wstring> NoticeLines() const;

    PartyConnection m_kNet;
    cCommunityContent* m_pModel = nullptr; // the registry's
    std::unique_ptr<GuildObserver> m_pObserver;
    std::unique_ptr<FakeMessageBoxes> m_pPrinted;
    std::unique_ptr<CDataMng> m_pData;
    CCharMng m_kCharacters;
    std::unique_ptr<GuildTamer> m_pOwnTamer;

private:
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    CCharMng* m_pSavedCharacters = nullptr;
    CDataMng* m_pSavedData = nullptr;
    CsBaseMng m_kBase;
    CsBaseMng* m_pSavedBase = nullptr;
    TempDir m_kDir;
    int32_t m_nSavedPlayMode = 0;
};

} // namespace test
