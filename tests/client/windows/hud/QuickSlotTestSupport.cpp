/*
 * Prepares the quick slot bars and pads for tests: tables of items and skills, a tamer and a
 * partner with two skills each, and bars that start out empty. The bars reach the characters
 * through a seam, and item or skill use goes to a recorder instead of the game. Window creators
 * must be registered before the base set-up, because the window manager makes the bars and pads
 * while it starts. Tests then look up a bar, work out a point in a slot and drop icons there
 * through the window manager.
 */
#include "QuickSlotTestSupport.h"

#include "client/table/cItemData.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/QuickSlotWindows.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cQuickSlotHolder.h"

namespace test {
namespace {

sTOOLTIP_TABLES Tables()
{
    sTOOLTIP_TABLES kTables;
    CsItemMng::sINFO kBattleItem = MakeItem(7006, L"Battle Item", 51);
    kBattleItem.nCol23 = 1;  // not usable in battle
    kTables.kItems = {MakeItem(7001, L"Potion", 51), MakeItem(7002, L"Scroll", 32), MakeItem(7003, L"Card", 195),
                      MakeItem(7004, L"Ticket", 201), MakeItem(7005, L"Stone", 5), kBattleItem};
    // The skills differ in the fields that matter: the first has a use requirement of 50, the
    // second has range mode 2 and four different ranges from 100 to 400, so a test can tell which
    // range was read, and the third keeps the helper's values.
    CsSkillMng::sINFO kStrike = MakeSkill(5001);
    kStrike.nUseRequire2 = 50;
    CsSkillMng::sINFO kShot = MakeSkill(5002);
    kShot.nRangeMode = 2;
    kShot.fRange = 100.0f;
    kShot.fRange49 = 200.0f;
    kShot.fRange50 = 300.0f;
    kShot.fRange51 = 400.0f;
    kTables.kSkills = {kStrike, kShot, MakeSkill(5003)};
    return kTables;
}

// A slot counts as empty with kind 0 and kEmptyID together. The assertion leaves this helper but
// not its caller, so the remaining bars are still emptied.
void EmptyPage(sQUICKSLOT* pPage)
{
    ASSERT_NE(pPage, nullptr);
    for (sQUICKSLOT::sENTRY& kEntry : pPage->aSlot)
        kEntry = {0, sQUICKSLOT::kEmptyID};
}

} // namespace

void QuickSlotTest::SetUp()
{
    // The manager makes the bars and pads among its fixed windows when their creators are registered.
    for (int nType : {cQuickSlot::kWindowType, cCenterbar::kWindowType})
        m_kSavedQuickSlotCreators[nType] = UI::GetWindowCreator(nType);
    // Must follow the saving loop, or the creators kept for TearDown would be the ones registered
    // here.
    RegisterQuickSlotWindows();
    HudFramesTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so this check keeps the
    // rest from using windows and data that were not made.
    if (HasFatalFailure())
        return;
    m_kSeam.emplace();
    m_pSavedUse = SetQuickSlotUse(&m_kUses);
    m_pTables = std::make_unique<TooltipTableSet>(Tables());
    m_pTamer = std::make_unique<FrameCharacter>(CHAR_CLASS_TAMER_USER, L"Tamer", 1);
    m_pPartner = std::make_unique<FrameCharacter>(CHAR_CLASS_PELKO_USER, L"Partner", 2);
    // The seam answers who the tamer and the partner are, which skills they have and which
    // evolution slot the partner is in. It holds plain pointers to fixture members.
    m_kSeam->pTamer = m_pTamer.get();
    m_kSeam->pPartner = m_pPartner.get();
    m_kSeam->kSkillList[m_pTamer.get()] = &m_kTamerSkills;
    m_kSeam->kSkillList[m_pPartner.get()] = &m_kPartnerSkills;
    m_kSeam->kEvolutionSlot[m_pPartner.get()] = kPartnerForm;
    m_kTamerSkills.AddSkill(kStrike, 0);
    m_kTamerSkills.AddSkill(kGuard, 0);
    m_kPartnerSkills.AddSkill(kShot, 0);
    m_kPartnerSkills.AddSkill(kStrike, 0);
    // Confirms that the skills were accepted, so that a later failure points at the bars and not
    // at the skill lists.
    ASSERT_EQ(m_kTamerSkills.GetCount(), 2);
    ASSERT_EQ(m_kPartnerSkills.GetCount(), 2);

    m_pData->GetInven().SetOpenSlotCount(10);
    // Holders, extra data and bar owners are connected before the pages are cleared below, so the
    // clearing reaches the pages the bars will use in the tests.
    m_pData->GetQuickSlotHolder(CDataMng::kTamerHolder)->Assign(m_pTamer.get());
    m_pData->GetQuickSlotHolder(1)->Assign(m_pPartner.get());
    cResist::SetQuickSlotDefaults(m_kExtra);
    Bar(cQuickSlot::BAR_TAMER).SetOwner(m_pTamer.get());
    Bar(cQuickSlot::BAR_PARTNER).SetOwner(m_pPartner.get());
    Bar(cQuickSlot::BAR_EXTRA).SetExtraSlotData(&m_kExtra);
    for (int nBar = 0; nBar < cQuickSlot::BAR_COUNT; ++nBar)
        EmptyPage(Bar(nBar).GetSet());
}

void QuickSlotTest::TearDown()
{
    // Neither is set when SetUp stopped early, and then there is nothing to undo. The seam is
    // tested as well because the saved use may itself be null.
    if (m_pSavedUse != nullptr || m_kSeam) {
        SetQuickSlotUse(m_pSavedUse);
        m_kSeam.reset();
    }
    HudFramesTest::TearDown();
    // The tables are kept until the base has taken down its windows.
    m_pTables.reset();
    // Puts the creators back last, including a null one where none was registered before.
    for (const auto& kEntry : m_kSavedQuickSlotCreators)
        UI::RegisterWindowCreator(kEntry.first, kEntry.second);
}

// Asks the window manager on every call instead of keeping a pointer; the second argument picks
// one of several windows of the same type.
cQuickSlot& QuickSlotTest::Bar(int nBar) const
{
    auto* pBar = dynamic_cast<cQuickSlot*>(g_pGameIF->GetWindow(cQuickSlot::kWindowType, nBar));
    EXPECT_NE(pBar, nullptr) << "bar " << nBar;
    return *pBar;
}

cCenterbar& QuickSlotTest::Pad(int nPad) const
{
    auto* pPad = dynamic_cast<cCenterbar*>(g_pGameIF->GetWindow(cCenterbar::kWindowType, nPad));
    EXPECT_NE(pPad, nullptr) << "pad " << nPad;
    return *pPad;
}

sQUICKSLOT& QuickSlotTest::Set(int nBar) const
{
    return *Bar(nBar).GetSet();
}

// Slot rectangles are relative to the bar's root, so the root is added, and 16 more leads from the
// corner into the slot. With the root at (200, 300) and the slot's corner at (40, 5) the point is
// (256, 321).
CsPoint QuickSlotTest::SlotPoint(int nBar, int nSlot) const
{
    const CsPoint kRoot = Bar(nBar).GetRootClient();
    const sSLOT_RECT& kSlot = Bar(nBar).GetSlot(nSlot);
    return {kRoot.x + kSlot.left + 16, kRoot.y + kSlot.top + 16};
}

CsPoint QuickSlotTest::PadPoint(int nPad, int nSlot) const
{
    const CsPoint kRoot = Pad(nPad).GetRootClient();
    const sSLOT_RECT& kSlot = Pad(nPad).GetSlot(nSlot);
    // The step inwards is 10 here, not 16 as on the bars.
    return {kRoot.x + kSlot.left + 10, kRoot.y + kSlot.top + 10};
}

void QuickSlotTest::GiveItem(int32_t nIndex, uint32_t nItem, uint32_t nCount)
{
    cItemData kItem{};
    // A count of 0 leaves the item all zero, so the same call can also empty a slot. SetUp opens
    // 10 bag slots.
    if (nCount != 0)
        kItem.m_nType = cItemData::PackType(nItem, nCount);
    m_pData->GetInven().SetSlot(nIndex, kItem);
}

// The cursor must carry the icon before the drop is reported: the call passes the kind, the id and
// a count of 1, while the sub owner, sub kind and sub id travel on the cursor alone. The answer is
// the window manager's own.
bool QuickSlotTest::Drop(CsPoint kAt, int nKind, int nId, int nSubOwner, int nSubKind, int nSubId)
{
    m_pCursor->SetPos(kAt);
    m_pCursor->SetIcon(nKind, nId, 1, nullptr);
    m_pCursor->SetIconSubInfo(nSubOwner, nSubKind, nSubId);
    return g_pGameIF->OnIconDrop(kAt.x, kAt.y, nKind, nId, 1);
}

} // namespace test
