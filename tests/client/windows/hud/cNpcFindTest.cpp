// The NPC finder: which NPCs it lists, their range and marks, the two-click request, and the closes of its
// own accord.
#include "FinderTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/hud/cNpcFind.h"
#include "client/world/characters/CNpc.h"

#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using npc_test::sNPC_ROW;

// A click is these two states in turn on the same line; the finder ignores a release that had no
// press.
constexpr int kPress = CCursor::PRIMARY_DOWN;
constexpr int kRelease = CCursor::PRIMARY_UP;

// The icon element's index of a line, or -1 without an icon (kind 31 checked).
int MarkOf(const cString& kLine)
{
    const auto* pIcon = static_cast<const cString::sICON*>(kLine.FindElementByType(cString::ICON));
    if (pIcon == nullptr)
        return -1;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function returning int. Index 0 is a real mark, which is why a line without an
    // icon gives -1.
    EXPECT_EQ(pIcon->m_nKind, cNpcFind::kMarkIconKind);
    return pIcon->m_nIndex;
}

// Element 0 of a line is the portrait or its blank, and element 1 is the name. Its red value tells
// the two looks apart: 0.98 for a line in range, 0.5 for a grey one.
float NameRed(const cString& kLine)
{
    return static_cast<const cString::sTEXT*>(kLine.GetElement(1))->m_kText.GetInfo().fRed;
}

// Works on its own copy of the row, so the caller's row stays as it was.
sNPC_ROW Hidden(sNPC_ROW kRow)
{
    test::ByteWriter kExtras;
    kExtras.I32(1).I32(0).I32(0).I32(0);  // the quest extra: hidden by default, no rules
    kRow.kExtras = kExtras.Str();
    return kRow;
}

class NpcFindTest : public FinderTest
{
protected:
    // Opening builds the list from the NPCs present at that moment, so a test loads its NPCs and
    // sets the tamer's level first.
    cNpcFind& Open()
    {
        auto* pWindow = static_cast<cNpcFind*>(m_pManager->Manager().OpenWindow(cNpcFind::kWindowType, 0, 0, true));
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    int Click(cNpcFind& kFinder, int nLine, int nState)
    {
        const CsPoint kRoot = kFinder.GetRootClient();
        // The hit area starts at the window's client origin plus kHitX and kListY, and the helper
        // finds the line from there using the list itself and the gap between lines.
        return MouseOnLine(kFinder, kFinder.GetLines(), kRoot.x + cNpcFind::kHitX, kRoot.y + cNpcFind::kListY,
                           cNpcFind::kLineGap, nLine, nState);
    }
    void PressAndRelease(cNpcFind& kFinder, int nLine)
    {
        Click(kFinder, nLine, kPress);
        Click(kFinder, nLine, kRelease);
    }
    // Two NPCs of the finder: 90001 in range, 90002 exactly at the range.
    cNpcFind& OpenNearAndFar()
    {
        // Places pair with rows by position. The range ends just below 11000, so 10999 is the last
        // whole distance that still counts as near.
        LoadNpcs({FinderRow(90001, 2, L"Near"), FinderRow(90002, 3, L"Far")}, {{10999, 0}, {11000, 0}});
        return Open();
    }
};

TEST_F(NpcFindTest, ListsShownNpcsWithTheFinderFlagAndGreysTheOnesAtTheRangeOrBeyond)
{
    // The unlisted and the hidden NPC stand close by, so distance cannot be the reason they are
    // missing from the list.
    LoadNpcs({FinderRow(90001, 2, L"Near"), FinderRow(90002, 3, L"Far"), FinderRow(90003, 2, L"Unlisted", 1),
              Hidden(FinderRow(90004, 2, L"Hidden"))},
             {{10999, 0}, {11000, 0}, {10, 10}, {20, 20}});
    m_kNpcs.RefreshVisibility();
    cNpcFind& kFinder = Open();

    ASSERT_EQ(kFinder.GetLines().GetSize(), 2) << "no line without flag 2, none for a hidden NPC";
    const cString& kNear = *kFinder.GetLines().GetString(0);
    const cString& kFar = *kFinder.GetLines().GetString(1);
    EXPECT_EQ(kNear.m_anTag[cNpcFind::TAG_NPC], 90001);
    EXPECT_EQ(kNear.m_anTag[cNpcFind::TAG_INDEX], 0);
    EXPECT_EQ(kFar.m_anTag[cNpcFind::TAG_NPC], 90002);
    EXPECT_EQ(kFar.m_anTag[cNpcFind::TAG_INDEX], 1);
    EXPECT_TRUE(kFinder.IsLineEnabled(0)) << "10999 is in range";
    EXPECT_FALSE(kFinder.IsLineEnabled(1)) << "11000 is not";
    EXPECT_FLOAT_EQ(NameRed(kNear), 0.98f);
    EXPECT_FLOAT_EQ(NameRed(kFar), 0.5f);
    // Nothing is chosen yet, and the button needs a chosen line.
    EXPECT_FALSE(kFinder.GetFindButton()->IsEnable());
    EXPECT_EQ(kFinder.GetWindowName(), "NpcFind");
    EXPECT_EQ(kFinder.GetTitle()->GetInfo().szText, TranslateKorToEng(L"NPC 찾기"));

    // The tamer walks up to the far NPC: the next frame enables it and the near one goes grey.
    m_kSeam.kMyTamerPos = NiPoint3(21999.0f, 0.0f, 0.0f);
    float fElapsed = 0.0f;
    kFinder.Update(&fElapsed);
    EXPECT_TRUE(kFinder.IsShowWindow());
    EXPECT_TRUE(kFinder.IsLineEnabled(1));
    EXPECT_FLOAT_EQ(NameRed(kFar), 0.98f);
    EXPECT_FALSE(kFinder.IsLineEnabled(0));
    EXPECT_FLOAT_EQ(NameRed(kNear), 0.5f);
}

TEST_F(NpcFindTest, ALineStartsWithThePortraitOrA32PixelBlankThenTheNameIn110Pixels)
{
    m_bPortraits = true;
    // An empty sprite is enough, since the test only compares its pointer with the one held by the
    // line.
    m_kPortrait.SetSprite(cCharImage::SIZE_SMALL, std::make_unique<cSprite>());
    LoadNpcs({FinderRow(90001, 2, L"Pictured")}, {{0, 0}});
    const cNpcFind& kFinder = Open();
    ASSERT_EQ(kFinder.GetLines().GetSize(), 1);
    const cString& kLine = *kFinder.GetLines().GetString(0);
    const auto* pPortrait = static_cast<const cString::sSPRITE*>(kLine.GetElement(0));
    ASSERT_EQ(pPortrait->GetType(), cString::SPRITE);
    EXPECT_EQ(pPortrait->m_pControl, m_kPortrait.GetSprite(cCharImage::SIZE_SMALL));
    EXPECT_EQ(pPortrait->m_nOffsetY, -12);
    EXPECT_EQ(pPortrait->m_nWidth, 32);
    EXPECT_EQ(kLine.GetElement(1)->m_nWidth, 110);
    EXPECT_EQ(MarkOf(kLine), 3);
}

TEST_F(NpcFindTest, AnNpcWithoutPortraitGetsA32PixelBlank)
{
    // Portraits are not switched on here, so the line starts with an empty text element as wide as
    // a portrait, which keeps the names aligned.
    LoadNpcs({FinderRow(90001, 12, L"Plain")}, {{0, 0}});
    const cNpcFind& kFinder = Open();
    ASSERT_EQ(kFinder.GetLines().GetSize(), 1);
    const cString& kLine = *kFinder.GetLines().GetString(0);
    ASSERT_EQ(kLine.GetElement(0)->GetType(), cString::TEXT);
    EXPECT_EQ(kLine.GetElement(0)->m_nWidth, 32);
    EXPECT_EQ(MarkOf(kLine), -1) << "type 12 has no mark";
}

TEST_F(NpcFindTest, QuestMarksShowOnlyBelowTamerLevelTwoThenTheTypeDecides)
{
    struct sCASE
    {
        int32_t nType;
        int32_t nQuestTalk;  // the offer flag
        uint32_t nState;     // 0: no quest state
        int nLevel1;
        int nLevel2;
    };
    // Each row gives type, offer flag, quest state, then the mark expected at level 1 and at level
    // 2. For example, type 3 with an offer shows 2 at level 1 but its type's own mark 6 at level
    // 2. State 4 has no mark of its own, so it shows 6 at both levels.
    const std::vector<sCASE> kCases = {
        {3, 1, 0, 2, 6},    {3, 0, 2, 1, 6},    {3, 0, 16, 10, 6}, {3, 0, 32, 0, 6}, {3, 0, 64, 12, 6},
        {3, 0, 128, 11, 6}, {3, 0, 4, 6, 6},    {2, 0, 0, 3, 3},   {9, 0, 0, 3, 3},  {7, 0, 0, 13, 13},
        {10, 0, 0, 15, 15}, {12, 0, 0, -1, -1}, {4, 0, 0, 4, 4},   {5, 0, 0, 5, 5},  {6, 0, 0, 7, 7},
        {20, 0, 0, 7, 7},   {21, 0, 0, 7, 7},   {8, 0, 0, 14, 14}, {15, 0, 0, 15, 15}, {11, 0, 0, 16, 16},
    };
    std::vector<sNPC_ROW> kRows;
    std::vector<std::pair<int, int>> kPlaces;
    for (size_t i = 0; i < kCases.size(); ++i) {
        kRows.push_back(FinderRow(90001 + static_cast<int32_t>(i), kCases[i].nType, L"N"));
        // Steps of 10 put the last of the 20 NPCs at 190, well inside the range.
        kPlaces.emplace_back(static_cast<int>(i) * 10, 0);
    }
    LoadNpcs(kRows, kPlaces);
    // Sized in full before any address is taken, because a growing vector would move its elements
    // and leave earlier pointers dangling.
    std::vector<uint32_t> kStates(kCases.size());
    for (size_t i = 0; i < kCases.size(); ++i) {
        kStates[i] = kCases[i].nState;
        CNpc* pNpc = m_kNpcs.GetNpc(90001 + static_cast<uint32_t>(i));
        // No quest state is passed as a null pointer, not as a pointer to 0.
        pNpc->SetQuestMark(kCases[i].nQuestTalk, kCases[i].nState != 0 ? &kStates[i] : nullptr);
    }

    for (const int32_t nLevel : {1, 2}) {
        m_kTamer.SetLevel(nLevel);
        cNpcFind& kFinder = Open();
        ASSERT_EQ(kFinder.GetLines().GetSize(), static_cast<int>(kCases.size()));
        for (size_t i = 0; i < kCases.size(); ++i) {
            const sCASE& c = kCases[i];
            EXPECT_EQ(MarkOf(*kFinder.GetLines().GetString(static_cast<int>(i))), nLevel == 1 ? c.nLevel1 : c.nLevel2)
                << "level " << nLevel << ", type " << c.nType << ", offer " << c.nQuestTalk << ", state " << c.nState;
        }
        // Closed before the level changes, so that the next Open builds its marks for the new
        // level.
        kFinder.Close(false);
    }
}

TEST_F(NpcFindTest, AClickThenAClickOnTheSameEnabledLineAsksWithBox30026ForThatNpc)
{
    cNpcFind& kFinder = OpenNearAndFar();
    PressAndRelease(kFinder, 0);
    EXPECT_EQ(kFinder.GetSelectedIndex(), 0);
    EXPECT_TRUE(kFinder.IsSelectionShown());
    EXPECT_TRUE(kFinder.GetFindButton()->IsEnable());
    EXPECT_TRUE(Printed().empty()) << "the first click only chooses";

    std::wstring kName;
    // Stands in for the message printer: it records the name passed as the first parameter and
    // shows a real box under the printed code. The request needs that box, as it stores the NPC's
    // id in m_nValue1.
    m_kMessages.kOnPrint = [&kName](int nCode, void* P1) {
        kName = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"";
        g_MessageBoxList.ShowBox(L"title", L"text", nCode, 2);
    };
    PressAndRelease(kFinder, 0);
    ASSERT_EQ(Printed(), std::vector<int>{30026});
    EXPECT_EQ(kName, L"Near");
    ASSERT_NE(g_MessageBoxList.GetLastBox(), nullptr);
    EXPECT_EQ(g_MessageBoxList.GetLastBox()->m_nValue1, 90001);
}

TEST_F(NpcFindTest, TheFindButtonAsksForTheChosenLine)
{
    cNpcFind& kFinder = OpenNearAndFar();
    PressAndRelease(kFinder, 0);
    // Calls the request directly with the chosen index instead of clicking the button on screen.
    kFinder.RequestGoTo(kFinder.GetSelectedIndex());
    ASSERT_EQ(Printed(), std::vector<int>{30026});
    EXPECT_EQ(g_MessageBoxList.GetLastBox()->m_nValue1, 90001);
}

TEST_F(NpcFindTest, AClickOnADisabledLineChoosesNothingAndAReleaseWithoutPressIsIgnored)
{
    cNpcFind& kFinder = OpenNearAndFar();
    PressAndRelease(kFinder, 1);
    EXPECT_EQ(kFinder.GetSelectedIndex(), -1);
    EXPECT_FALSE(kFinder.IsSelectionShown());
    EXPECT_FALSE(kFinder.GetFindButton()->IsEnable());
    // The request checks the range itself, so skipping the click does not get round it.
    kFinder.RequestGoTo(1);
    EXPECT_TRUE(Printed().empty()) << "a line out of range is never asked for";

    // The release is still reported as handled, with 1, yet it selects nothing.
    EXPECT_EQ(Click(kFinder, 0, kRelease), 1) << "a release without a press";
    EXPECT_EQ(kFinder.GetSelectedIndex(), -1);
}

TEST_F(NpcFindTest, TheHoverBarFollowsAnEnabledLineOnly)
{
    cNpcFind& kFinder = OpenNearAndFar();
    // NONE moves the cursor over the line with no button involved.
    Click(kFinder, 1, CCursor::NONE);
    EXPECT_FALSE(kFinder.IsHoverShown()) << "a line out of range shows no hover";
    Click(kFinder, 0, CCursor::NONE);
    EXPECT_TRUE(kFinder.IsHoverShown());
    EXPECT_EQ(kFinder.GetHoverIndex(), 0);
}

TEST_F(NpcFindTest, ThePartnerEnteringBattleClosesItAtTheNextFrameWithoutSound)
{
    cNpcFind& kFinder = OpenNearAndFar();
    const size_t nSounds = m_kHost.kPlayed.size();
    float fElapsed = 0.0f;
    // A first frame without battle shows that Update alone leaves the window open, so the later
    // close comes from the battle state.
    kFinder.Update(&fElapsed);
    ASSERT_TRUE(kFinder.IsShowWindow());
    m_kSeam.kBattleState[&m_kPartner] = 1;
    kFinder.Update(&fElapsed);
    EXPECT_FALSE(kFinder.IsShowWindow());
    EXPECT_EQ(m_kHost.kPlayed.size(), nSounds);
}

TEST_F(NpcFindTest, AListedNpcLeavingTheMapClosesItAndReopeningRebuildsTheList)
{
    // A pointer and not a reference, because it is set again when the finder is reopened.
    cNpcFind* pFinder = &OpenNearAndFar();
    const size_t nSounds = m_kHost.kPlayed.size();
    // Removes the NPC that is out of range: a grey line closes the window just as an enabled one
    // would, since being listed is what counts.
    m_kNpcs.DeleteNpc(90002);
    float fElapsed = 0.0f;
    pFinder->Update(&fElapsed);
    EXPECT_FALSE(pFinder->IsShowWindow());
    EXPECT_EQ(m_kHost.kPlayed.size(), nSounds);

    pFinder = &Open();
    ASSERT_EQ(pFinder->GetLines().GetSize(), 1);
    EXPECT_EQ(pFinder->GetLines().GetString(0)->m_anTag[cNpcFind::TAG_NPC], 90001);
    // Esc is the player's own close and plays a sound, unlike the silent close above, so the count
    // must now have grown.
    EXPECT_TRUE(pFinder->OnEscape());
    EXPECT_FALSE(pFinder->IsShowWindow());
    EXPECT_GT(m_kHost.kPlayed.size(), nSounds) << "Esc closes with sound";
}

} // namespace
} // namespace test
