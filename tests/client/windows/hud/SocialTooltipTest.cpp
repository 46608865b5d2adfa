// The party member, guild promotion, partner-slot level and world information tooltips.
#include "ItemTooltipTables.h"
#include "TooltipTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/playerdata/CDataMng.h"

#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

// Checks four tooltips about people and places by filling their data sources and reading the
// finished lines back by number. The party tooltip asks an adapter set over the fake party
// content; the guild and partner-slot tooltips read player data through a global that the tests
// point at their own object; map, item, guild-level and area names come from a table set. One
// tooltip is often filled several times, so a case that expects no lines also shows that the
// earlier ones are gone. Expected labels pass through the same translation as the tooltip's.
std::wstring T(const wchar_t* pKey) { return TranslateKorToEng(pKey); }

// The party content as the tooltip's adapter reads it.
class PartyContent final : public IUIContentBase, public IPartyQuery
{
public:
    int GetContentsID() const override { return CONTENTS_PARTY; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}

    // Follows the map, so a test forms or changes the party just by writing to kMembers.
    bool IsInParty() const override { return !kMembers.empty(); }
    bool IsPartyLeader(int32_t nMemberKey) const override { return nMemberKey == nLeader; }
    // Returns a pointer into the map, good for as long as the entry stays there. An unknown key
    // gives null, which the party test expects to end in a tooltip without lines.
    const sPARTY_MEMBER_INFO* GetMemberInfo(int32_t nMemberKey) const override
    {
        const auto it = kMembers.find(nMemberKey);
        return it != kMembers.end() ? &it->second : nullptr;
    }
    // The queries from here on give fixed answers; the party test steers only the members and the
    // leader's key.
    bool IsMemberTamer(uint32_t /*nTamerUID*/) const override { return false; }
    bool IsMemberPartner(uint32_t /*nPartnerUID*/) const override { return false; }
    bool HasSentInvitations() const override { return false; }
    bool IsLeader() const override { return false; }
    const party::sPARTY_MEMBER* GetMember(int32_t) const override { return nullptr; }
    const party::sPARTY_INFO& GetPartyInfo() const override { return kPartyInfo; }
    party::sPARTY_INFO kPartyInfo;

    std::map<int32_t, sPARTY_MEMBER_INFO> kMembers;
    // No member has the key -1, so nobody leads until a test names a leader.
    int32_t nLeader = -1;
};

// Measures with font size 9, on which the column widths expected below rest. The colour has no
// bearing on the width.
int WidthOf(const std::wstring& kText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kInfo.SetText(kText);
    return kInfo.GetTextWidth();
}

using SocialTooltipTest = TooltipTest;

// The cast is unchecked: the element at that position must exist and be a text.
const cText::sTEXTINFO& TextInfoAt(const cString* pLine, int nElement)
{
    return static_cast<const cString::sTEXT*>(pLine->GetElement(nElement))->m_kText.GetInfo();
}

TEST_F(SocialTooltipTest, PartyMembersWidenTheirNameColumnForLongNames)
{
    sTOOLTIP_TABLES kData;
    CsMapListMng::sMAP kMap{};
    kMap.nMapId = 3;
    std::wcsncpy(kMap.szName, L"Harbour", 63);
    kData.kMaps = {kMap};
    TooltipTableSet kTables(kData);

    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PARTY_MEMBER, 1, 0);
    EXPECT_EQ(pTooltip->GetMainLines().GetSize(), 0) << "no party adapter";

    PartyContent kParty;
    AdaptPartySystem kAdapter;
    ASSERT_TRUE(kAdapter.SetContents(&kParty));
    pTooltip->SetPartyAdapter(&kAdapter);
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PARTY_MEMBER, 2, 0);
    EXPECT_EQ(pTooltip->GetMainLines().GetSize(), 0) << "a member the party lacks";

    std::wstring kLong = L"W";
    // Adds one letter at a time and stops at the first width above 136, the name column's usual
    // width, so the name is only just too long for it.
    while (WidthOf(kLong) <= 136)
        kLong += L"W";
    sPARTY_MEMBER_INFO kMember;
    kMember.nMapId = 3;
    kMember.nChannel = 2;
    kMember.nTamerLevel = 12;
    kMember.strTamerName = L"Rin";
    kMember.nPartnerLevel = 9;
    kMember.strPartnerName = kLong;
    kParty.kMembers[1] = kMember;
    kParty.nLeader = 1;
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PARTY_MEMBER, 1, 0);
    ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 6);
    const cString* pHeading = pTooltip->GetMainLines().GetString(0);
    EXPECT_EQ(LineText(pHeading), T(L"     파티 리더"));
    EXPECT_FLOAT_EQ(TextInfoAt(pHeading, 0).fBlue, 0.0f) << "yellow";
    const cString* pTamer = pTooltip->GetMainLines().GetString(2);
    EXPECT_EQ(LineText(pTamer), T(L"테이머") + L"RinLv 12");
    // Element 0 is the label, 1 the name and 2 the level. "Rin" is short, yet its column takes the
    // partner name's width plus 30 as well, which keeps the two levels in line.
    EXPECT_EQ(pTamer->GetElement(1)->m_nWidth, WidthOf(kLong) + 30);
    const cString* pPartner = pTooltip->GetMainLines().GetString(3);
    EXPECT_EQ(pPartner->GetElement(1)->m_nWidth, WidthOf(kLong) + 30);
    EXPECT_GE(pTooltip->GetMinWidth(), pPartner->GetMaxSize().x) << "the minimum width follows the line";
    EXPECT_EQ(LineText(pTooltip->GetMainLines().GetString(5)), T(L"위치") + L"Harbour(" + T(L"채널 %d").replace(T(L"채널 %d").find(L"%d"), 2, L"2") + L")");

    kParty.kMembers[1].strPartnerName = L"Pip";
    // Key 7 belongs to no member, so member 1 loses the leader's heading.
    kParty.nLeader = 7;
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_PARTY_MEMBER, 1, 1);
    EXPECT_EQ(LineText(pTooltip->GetMainLines().GetString(0)), T(L"     파티원"));
    // With both names short the column returns to 136, although this same tooltip was wider a
    // moment ago.
    EXPECT_EQ(pTooltip->GetMainLines().GetString(2)->GetElement(1)->m_nWidth, 136);
}

TEST_F(SocialTooltipTest, GuildConditionsOfTheNextLevelStayUnmetWithoutAnswers)
{
    sTOOLTIP_TABLES kData;
    CsBaseMng::sGUILD kLevel{};
    // The tooltip is asked about level 3 and looks up the level after it, so this row for level 4
    // is the one it finds.
    kLevel.nLevel = 4;
    kLevel.nCol2 = 500;   // fame
    kLevel.nCol3 = 8001;  // an item
    kLevel.nCol5 = 2;
    kLevel.nCol12 = 30;   // master level
    kLevel.nCol13 = 10;   // members
    kData.kGuildLevels = {kLevel};
    kData.kItems = {MakeItem(8001, L"Seal", 40)};
    TooltipTableSet kTables(kData);
    CDataMng kPlayerData;
    // The old pointer is kept for the end of the test, when the tooltip no longer needs this
    // player data.
    CDataMng* pSaved = std::exchange(g_pDataMng, &kPlayerData);

    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_GUILD_RANK, 3, 0);
    std::wstring kTitle = T(L"승급 조건 (다음Lv%d)");
    kTitle.replace(kTitle.find(L"%d"), 2, L"4");
    ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 6);
    EXPECT_EQ(LineText(pTooltip->GetMainLines().GetString(0)), kTitle);
    for (int n = 2; n < 6; ++n) {
        const cString* pLine = pTooltip->GetMainLines().GetString(n);
        EXPECT_FLOAT_EQ(TextInfoAt(pLine, 0).fGreen, 1.0f) << n;
        EXPECT_FLOAT_EQ(TextInfoAt(pLine, 1).fRed, 0.98f) << n;
        EXPECT_FLOAT_EQ(TextInfoAt(pLine, 1).fGreen, 0.1f) << "message red: " << n;
    }
    EXPECT_NE(LineText(pTooltip->GetMainLines().GetString(5)).find(L"Seal"), std::wstring::npos);

    // Level 4 asks for the row of level 5, which the table does not have.
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_GUILD_RANK, 4, 0);
    EXPECT_EQ(pTooltip->GetMainLines().GetSize(), 0) << "no setting for level 5";
    g_pDataMng = pSaved;
}

TEST_F(SocialTooltipTest, PartnerSlotsShowNameAndLevel)
{
    CDataMng kPlayerData;
    CDataMng* pSaved = std::exchange(g_pDataMng, &kPlayerData);
    // Slot 2 has a record even in fresh player data. It is filled in place, and the tooltip for
    // slot 2 reads it through the global.
    sCHAR_INFO* pRecord = kPlayerData.GetTactics().GetRecord(2);
    ASSERT_NE(pRecord, nullptr);
    std::wcsncpy(pRecord->szName, L"Kobo", sCHAR_INFO::kNameUnits - 1);
    pRecord->nLevel = 17;
    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_SLOT_LEVEL, 2, 0);
    ASSERT_EQ(pTooltip->GetMainLines().GetSize(), 4);
    EXPECT_EQ(LineText(pTooltip->GetMainLines().GetString(0)), L"Kobo");
    EXPECT_EQ(LineText(pTooltip->GetMainLines().GetString(3)), T(L"레벨") + L"17");
    // Nothing was written for slot 6, and the name and level shown for slot 2 must not remain.
    pTooltip->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_SLOT_LEVEL, 6, 0);
    EXPECT_EQ(pTooltip->GetMainLines().GetSize(), 0);
    g_pDataMng = pSaved;
}

TEST_F(SocialTooltipTest, WorldInformationBySource)
{
    sTOOLTIP_TABLES kData;
    CsWorldMapMng::sAREA kArea{};
    kArea.nAreaId = 101;
    std::wcsncpy(kArea.szName, L"Dunes", 47);
    std::wcsncpy(kArea.szDesc, L"Sand and wind.", 255);
    kData.kAreas = {kArea};
    TooltipTableSet kTables(kData);

    auto pArea = MakeTooltip();
    // The number after the kind is the source: 0 looks in the area table for the code given last,
    // 2 takes a fixed text by that last number.
    pArea->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_WORLD_INFO, 0, 0, 101);
    ASSERT_EQ(pArea->GetMainLines().GetSize(), 4);
    EXPECT_EQ(LineText(pArea->GetMainLines().GetString(0)), L"Dunes");
    EXPECT_EQ(LineText(pArea->GetMainLines().GetString(3)), L"Sand and wind.");

    auto pNone = MakeTooltip();
    pNone->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_WORLD_INFO, 0, 0, 102);
    EXPECT_EQ(pNone->GetMainLines().GetSize(), 0) << "an area the table lacks";
    pNone->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_WORLD_INFO, 3, 0, 1);
    EXPECT_EQ(pNone->GetMainLines().GetSize(), 0) << "another source";

    auto pEmpty = MakeTooltip();
    // Number 3 of source 2 has no text, but unlike an unknown area it still gets its heading
    // lines.
    pEmpty->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_WORLD_INFO, 2, 0, 3);
    ASSERT_EQ(pEmpty->GetMainLines().GetSize(), 3) << "an empty title, the blank and the divider";
    EXPECT_EQ(LineText(pEmpty->GetMainLines().GetString(0)), L"");

    auto pReal = MakeTooltip();
    pReal->SetTooltip(10, 10, 5, 5, 0, cTooltip::KIND_WORLD_INFO, 2, 0, 1);
    EXPECT_EQ(LineText(pReal->GetMainLines().GetString(0)), T(L"현실 세계"));
    const std::wstring kFull = T(L"현재 우리가 살고있는 공간으로\n최근 펠코 출현, 기상 변화등 이상 현상이 발생하고 있다.");
    ASSERT_GT(kFull.size(), 90u) << "the translation is long enough to be cut";
    size_t nShown = 0;
    for (int n = 3; n < pReal->GetMainLines().GetSize(); ++n)
        nShown += LineText(pReal->GetMainLines().GetString(n)).size();
    EXPECT_LE(nShown, 90u);
    EXPECT_GT(nShown, 80u);
}

} // namespace
} // namespace test
