// The zone map's search panel: the five find tabs, the NPC and monster rows with their scroll bar, a
// row's click that starts tracking, the consignment merchant and the tutorial's row pointer.
#include "client/windows/quest/map/cZoneMap.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/cCharImage.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

constexpr int kTabStyle = 6;
constexpr int kTabX = 10;
// Tabs are 70 wide and 80 apart, which leaves a gap of 10. The fifth tab starts at 10 + 4 * 80 =
// 330.
constexpr int kTabStep = 80;
constexpr int kTabY = 519;
constexpr int kTabWidth = 70;
constexpr int kTabHeight = 23;
// Indexed by the FIND_ values, so the order here must follow theirs; a label moved on its own
// would name the wrong tab.
constexpr const wchar_t* kTabLabels[cZoneMap::FIND_COUNT] = {L"일반", L"NPC", L"몬스터", L"위치찾기", L"위탁상인"};
constexpr const wchar_t* kConsignmentName = L"위탁상인";
// The test is on this bit alone: flags of 6 contain it and the NPC is listed, flags of 5 do not.
constexpr int32_t kListedNpcFlag = 2;       // the NPC record's flag bit listed by the NPC tab
constexpr uint16_t kUnlistedMonsterKinds[] = {3, 4, 6};
constexpr int kScrollX = 263;
constexpr int kScrollWidth = 16;
constexpr int kScrollHeight = 217;
constexpr int kScrollButton = 15;
constexpr int kWheelRight = 290;
constexpr int kWheelBottom = 277;
constexpr int kTextX = 45;
constexpr int kTitleY = 5;
constexpr int kLowerNameY = 21;
constexpr int kNameY = 13;
constexpr int kLevelX = 175;
constexpr int kPortraitSide = 35;
constexpr int kAttributeSide = 24;
constexpr int kAttributeRise = 5;
constexpr int kRowSound = 3;
constexpr float kRowGrey = 0.98f;

// The monster record's kind value, which keeps some monsters out of the search.
uint16_t MonsterKind(const CsMonsterMng::sINFO& kMonster) { return kMonster.nGrade; }
// The number written after "Lv" in a monster's row.
int32_t MonsterLevel(const CsMonsterMng::sINFO& kMonster) { return kMonster.nCol7; }
const wchar_t* MonsterTitle(const CsMonsterMng::sINFO& kMonster) { return kMonster.szSecondName; }

bool IsListedMonster(const CsMonsterMng::sINFO& kMonster)
{
    return std::find(std::begin(kUnlistedMonsterKinds), std::end(kUnlistedMonsterKinds), MonsterKind(kMonster)) ==
           std::end(kUnlistedMonsterKinds);
}

// Visits each listable monster of the map once, with its first spawn; the visitor answers true to stop.
template <class Visit> void ForEachListedMonster(uint32_t nMapID, Visit kVisit)
{
    if (g_pMapMonsterMng == nullptr || g_pMonsterMng == nullptr)
        return;
    std::set<int32_t> kSeen;
    for (const CsMapMonsterMng::sINFO& kSpawn : g_pMapMonsterMng->GetList(static_cast<int32_t>(nMapID))) {
        // The ID is recorded before the other checks, so a monster that spawns in five places is
        // looked up and visited once, and a rejected one is not looked up again for its later
        // spawns.
        if (!kSeen.insert(kSpawn.nMonsterId).second)
            continue;
        const CsMonsterMng::sINFO* pMonster = g_pMonsterMng->FindMonster(kSpawn.nMonsterId);
        // The order matters: the visitor gets a reference to the record, so the null and kind
        // checks must come first.
        if (pMonster != nullptr && IsListedMonster(*pMonster) && kVisit(kSpawn, *pMonster))
            return;
    }
}

// Null means that nothing is being tracked, whether the arrow is missing or merely inactive.
// Callers need only this one check.
const cQuestArrow::sTARGET* ActiveTarget()
{
    return g_pQuestArrow != nullptr && g_pQuestArrow->IsActive() ? g_pQuestArrow->GetTarget() : nullptr;
}

// Enables a tab node; a node that is the checked one stays checked.
void EnableNode(cRadioButton& kTabs, int nIndex, bool bEnable)
{
    cRadioButton* pNode = kTabs.GetNode(nIndex);
    if (pNode == nullptr)
        return;
    // A node is switched on only from the disabled state. One that is already enabled keeps its
    // present state, which matters because PreparePanel calls this again for each map it prepares.
    if (!bEnable)
        pNode->SetEnable(false);
    else if (pNode->GetState() == cCheckBox::STATE_DISABLED)
        pNode->SetEnable(true);
    if (bEnable && kTabs.GetCheckIndex() == nIndex)
        pNode->SetCheck(true);
}

} // namespace

// Builds the tabs in FIND_ order, the first through InitType and the rest through AddNodeType, so
// a node's index equals its find mode. ChangeTab and PreparePanel depend on that. One text
// description is reused, with only its text changed between tabs.
void cZoneMap::CreateFindTabs()
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(8, kRowGrey, kRowGrey, kRowGrey);
    kInfo.uAlign = cText::ALIGN_CENTER | cText::ALIGN_VCENTER;
    m_pTabs = std::make_unique<cRadioButton>();
    kInfo.SetText(TranslateKorToEng(kTabLabels[0]));
    m_pTabs->InitType(GetRoot(), kTabX, kTabY, kTabWidth, kTabHeight, kTabStyle, &kInfo, false);
    for (int i = 1; i < FIND_COUNT; ++i) {
        kInfo.SetText(TranslateKorToEng(kTabLabels[i]));
        m_pTabs->AddNodeType(kTabX + kTabStep * i, kTabY, kTabWidth, kTabHeight, kTabStyle, &kInfo);
    }
    m_pTabs->GetNode(FIND_NPC)->SetName("FindNpcBtn");
    m_pTabs->GetNode(FIND_MONSTER)->SetName("FindMonsterBtn");
    // These two start disabled because they need something to show. PreparePanel enables them once
    // there is a tracked target or a shop map, and it does not disable them again.
    m_pTabs->GetNode(FIND_POSITION)->SetEnable(false);
    m_pTabs->GetNode(FIND_CONSIGNMENT)->SetEnable(false);
}

// Sets up the tabs and rows for a map and returns the map to show, which may not be the one passed
// in: the position tab answers with the target's map, and the consignment tab with the map given
// by the event. Callers must go on with the returned ID. Without tabs the ID comes back unchanged
// and no rows are built.
int32_t cZoneMap::PreparePanel(int32_t nMapID)
{
    if (m_pTabs == nullptr)
        return nMapID;
    const auto nMap = static_cast<uint32_t>(nMapID);
    const cQuestArrow::sTARGET* pTarget = ActiveTarget();
    // A range test, so it relies on the order of the TARGET_ values: every type from TARGET_NPC to
    // TARGET_MAP enables the tab.
    if (pTarget != nullptr && pTarget->nType >= cQuestArrow::TARGET_NPC && pTarget->nType <= cQuestArrow::TARGET_MAP)
        EnableNode(*m_pTabs, FIND_POSITION, true);
    EnableNode(*m_pTabs, FIND_MONSTER, HasListableMonster(nMap));
    // The event handler writes its answer through the pointer. Zero stands for no shop map, so the
    // variable must start at zero.
    int32_t nShopMap = 0;
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(kShopMapEvent, &nShopMap);
    if (nShopMap != 0)
        EnableNode(*m_pTabs, FIND_CONSIGNMENT, true);
    m_pTabs->SetCheckIndex(m_nFindMode, false);
    // The index is set even for a disabled tab, but the node is marked as checked only when it is
    // enabled.
    if (cRadioButton* pNode = m_pTabs->GetNode(m_nFindMode); pNode != nullptr && pNode->GetState() != cCheckBox::STATE_DISABLED)
        pNode->SetCheck(true);
    // Enabled by default and switched off again below for the position and consignment tabs, so
    // that leaving either of them brings the button back.
    m_pBack->SetEnable(true);
    switch (m_nFindMode) {
    case FIND_NPC:
        BuildNpcRows(nMap);
        break;
    case FIND_MONSTER:
        BuildMonsterRows(nMap);
        break;
    case FIND_POSITION:
        // With no target the requested map stays, so the tab still has a zone to show.
        if (pTarget != nullptr)
            nMapID = pTarget->nMapID;
        m_pBack->SetEnable(false);
        break;
    case FIND_CONSIGNMENT: {
        // Starts as the requested map, unlike the query above, so an event that leaves the value
        // alone keeps that map.
        int32_t nAnswer = nMapID;
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->FireEvent(kShopMapEvent, &nAnswer);
        nMapID = nAnswer;
        m_pBack->SetEnable(false);
        break;
    }
    default:
        break;
    }
    return nMapID;
}

// Tracks a map's consignment merchant as a plain point with ID 0, so no NPC record or placement is
// looked up when the mark is set.
void cZoneMap::TrackConsignment(uint32_t nMapID)
{
    if (g_pQuestArrow != nullptr)
        g_pQuestArrow->SetArrow(0, static_cast<int32_t>(nMapID), cQuestArrow::TARGET_POINT,
                                TranslateKorToEng(kConsignmentName));
}

// --- the rows ---

void cZoneMap::DeleteRows()
{
    m_kRows.clear();
    m_pScrollBar.reset();
}

void cZoneMap::MakeScrollBar()
{
    m_pScrollBar = std::make_unique<cScrollBar>();
    m_pScrollBar->Init(0, GetRoot(), kScrollX, kRowY, kScrollWidth, kScrollHeight, kScrollWidth, kScrollButton, kRowX,
                       kRowY, kWheelRight, kWheelBottom, kRowsPerPage, false);
    // The range is the row count, so this must run after the rows have been filled. Both builders
    // call it last, even for an empty list.
    m_pScrollBar->SetRange(0, static_cast<int>(m_kRows.size()));
}

namespace {

// Makes a row for either kind. The kind is later passed to the quest arrow as the target type, so
// the ROW_ values must agree with the TARGET_ ones. A row has no title object when szTitle is
// null, and pLevel is left for the caller to fill; RenderRows checks both.
std::unique_ptr<cZoneMap::sFIND_INFO> MakeRow(cWindow* pRoot, int32_t nKind, uint32_t nID, uint32_t nMapID,
                                               const wchar_t* szName, const wchar_t* szTitle, uint32_t nModelID)
{
    auto pRow = std::make_unique<cZoneMap::sFIND_INFO>();
    pRow->nKind = nKind;
    pRow->nID = nID;
    pRow->nMapID = nMapID;
    pRow->strName.assign(szName != nullptr ? szName : L"");
    // The name is cut to kNameLength - 1 characters, which leaves room for the terminator within
    // kNameLength. ChooseRow passes this name to the quest arrow.
    if (pRow->strName.size() > cQuestArrow::kNameLength - 1)
        pRow->strName.resize(cQuestArrow::kNameLength - 1);
    pRow->pPortrait = GetWorldHost().GetPortrait(nModelID);
    // Every button is created at the first slot. RenderRows and UpdateRowsMouse move the visible
    // ones to their places.
    pRow->pButton = MakeOwnedButton(pRoot, cZoneMap::kRowX, cZoneMap::kRowY, cZoneMap::kRowWidth, cZoneMap::kRowHeight,
                                    0, 22, "System\\Btn_Radio1.tga", kRowSound);
    pRow->pName = MakeOwnedText(pRoot, 0, 0, pRow->strName.c_str(), 9, kRowGrey, kRowGrey, kRowGrey, cText::ALIGN_LEFT);
    if (szTitle != nullptr)
        pRow->pTitle = MakeOwnedText(pRoot, 0, 0, szTitle, 9, kRowGrey, kRowGrey, kRowGrey, cText::ALIGN_LEFT);
    return pRow;
}

} // namespace

void cZoneMap::BuildNpcRows(uint32_t nMapID)
{
    DeleteRows();
    if (g_pMapNpcMng != nullptr && g_pNpcMng != nullptr)
        for (const auto& [nNpcID, pPlace] : g_pMapNpcMng->GetNpcList(nMapID)) {
            const CsNpcMng::sNPC* pRecord = FindRecord(g_pNpcMng->GetNpcMap(), nNpcID);
            // An NPC is listed only if its record exists, is not marked as hidden on the map and
            // has the listed flag.
            if (pRecord == nullptr || pRecord->nCol3 == kNpcHiddenOnMap || (pRecord->nFlags & kListedNpcFlag) == 0)
                continue;
            const CNpc* pNpc = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(nNpcID) : nullptr;
            // An NPC object that exists but is not shown drops its row. An NPC with no object is
            // still listed from its record.
            if (pNpc != nullptr && !pNpc->IsShown())
                continue;
            m_kRows.push_back(MakeRow(GetRoot(), ROW_NPC, static_cast<uint32_t>(pRecord->nNpcID),
                                      static_cast<uint32_t>(pRecord->nMapID), pRecord->szName, pRecord->szTitle,
                                      static_cast<uint32_t>(pRecord->nModelID)));
        }
    MakeScrollBar();
}

void cZoneMap::BuildMonsterRows(uint32_t nMapID)
{
    DeleteRows();
    ForEachListedMonster(nMapID, [this](const CsMapMonsterMng::sINFO& kSpawn, const CsMonsterMng::sINFO& kMonster) {
        // An empty title becomes null, so MakeRow creates no title and the name is drawn on the
        // middle line.
        const wchar_t* szTitle = MonsterTitle(kMonster)[0] != L'\0' ? MonsterTitle(kMonster) : nullptr;
        auto pRow = MakeRow(GetRoot(), ROW_MONSTER, static_cast<uint32_t>(kMonster.nID),
                            static_cast<uint32_t>(kSpawn.nMapId), kMonster.szName, szTitle,
                            static_cast<uint32_t>(kMonster.nModelId));
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(9, kRowGrey, kRowGrey, kRowGrey);
        wchar_t szLevel[32];
        std::swprintf(szLevel, std::size(szLevel), L"Lv %d", MonsterLevel(kMonster));
        kInfo.SetText(szLevel);
        pRow->pLevel = std::make_unique<cString>();
        pRow->pLevel->AddText(&kInfo);
        const CsPelkoMng::sINFO* pCreature =
            g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(kMonster.nModelId))
                                   : nullptr;
        // Attributes count from 1 and icons from 0: attribute 1 uses icon 0, and attribute 0 adds
        // no icon.
        if (pCreature != nullptr && pCreature->nAttribute >= 1)
            pRow->pLevel->AddIcon(kAttributeSide, kAttributeSide, cIcon::SHEET_TYPE, pCreature->nAttribute - 1, 0, 0,
                                  -kAttributeRise);
        m_kRows.push_back(std::move(pRow));
        // False keeps the walk going, so every listed monster gets its row.
        return false;
    });
    MakeScrollBar();
}

// Uses the same walk as BuildMonsterRows, so the tab is enabled exactly when that function would
// produce a row. The visitor answers true at the first hit, which ends the walk early.
bool cZoneMap::HasListableMonster(uint32_t nMapID)
{
    bool bFound = false;
    ForEachListedMonster(nMapID, [&bFound](const CsMapMonsterMng::sINFO&, const CsMonsterMng::sINFO&) {
        bFound = true;
        return true;
    });
    return bFound;
}

size_t cZoneMap::FirstShownRow() const
{
    const int nPos = m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0;
    // The position is held between 0 and the row count. With 5 rows, -1 gives 0 and 12 gives 5,
    // which makes the shown range empty instead of running past the end.
    return std::min(static_cast<size_t>(std::max(nPos, 0)), m_kRows.size());
}

size_t cZoneMap::ShownRowEnd() const
{
    // On a page that is not full the end is the row count, so the loops over the shown rows stay
    // within the list.
    return std::min(FirstShownRow() + kRowsPerPage, m_kRows.size());
}

void cZoneMap::RenderRows()
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Render();
    const CsPoint kRoot = GetRootClient();
    const size_t nFirst = FirstShownRow();
    for (size_t i = nFirst; i < ShownRowEnd(); ++i) {
        sFIND_INFO& kRow = *m_kRows[i];
        // The slot counts from the first shown row, not from the start of the list: with row 7
        // first, row 9 lands two row heights below kRowY. SetPos takes this window-relative place,
        // while the texts and the portrait need the root's corner added.
        const int nSlotY = kRowY + static_cast<int>(i - nFirst) * kRowHeight;
        const int x = kRoot.x + kRowX;
        const int y = kRoot.y + nSlotY;
        kRow.pButton->SetPos(kRowX, nSlotY);
        kRow.pButton->Render();
        // With a title, the title is drawn at 5 and the name at 21. Without one the name goes to
        // 13, midway between the two.
        if (kRow.pTitle != nullptr) {
            kRow.pTitle->RenderAlign(x + kTextX, y + kTitleY, cText::ALIGN_LEFT);
            kRow.pName->RenderAlign(x + kTextX, y + kLowerNameY, cText::ALIGN_LEFT);
        } else {
            kRow.pName->RenderAlign(x + kTextX, y + kNameY, cText::ALIGN_LEFT);
        }
        if (kRow.pLevel != nullptr)
            kRow.pLevel->Render(x + kLevelX, y + kNameY);
        // One frame sprite serves all rows and is moved for each. It is drawn before the portrait,
        // which therefore lies on top.
        if (m_pRowFrame != nullptr) {
            m_pRowFrame->SetPos(kRowX, nSlotY);
            m_pRowFrame->Render();
        }
        if (kRow.pPortrait != nullptr)
            kRow.pPortrait->RenderMedium({x, y}, {kPortraitSide, kPortraitSide});
    }
}

bool cZoneMap::UpdateRowsMouse()
{
    const size_t nFirst = FirstShownRow();
    for (size_t i = nFirst; i < ShownRowEnd(); ++i) {
        cButton& kButton = *m_kRows[i]->pButton;
        // The position is set again here because the scroll bar may have moved since the last
        // drawing; the click must be tested against the row's present slot.
        kButton.SetPos(kRowX, kRowY + static_cast<int>(i - nFirst) * kRowHeight);
        if (kButton.Update_ForMouse() == 4) {
            ChooseRow(*m_kRows[i]);
            // Return without touching the row or its button again, since choosing a row can
            // rebuild the list.
            return true;
        }
    }
    return false;
}

void cZoneMap::ChooseRow(const sFIND_INFO& kRow)
{
    // In single map play, rows that lead to any map other than kSingleMap do nothing.
    if (g_nPlayMode == kSingleMapPlayMode && kRow.nMapID != kSingleMap)
        return;
    if (g_pQuestArrow == nullptr)
        return;
    // The rows are rebuilt below: keep what the arrow needs.
    const std::wstring strName = kRow.strName;
    const auto nMapID = static_cast<int32_t>(kRow.nMapID);
    // When the arrow refuses the target, the tab and the map stay as they are.
    if (!g_pQuestArrow->SetArrow(static_cast<int32_t>(kRow.nID), nMapID, kRow.nKind, strName.c_str()))
        return;
    // Set before the zone is shown, because PreparePanel picks the tab, the rows and the map from
    // m_nFindMode.
    m_nFindMode = FIND_POSITION;
    ShowZone(nMapID);
}

void cZoneMap::ChangeTab(int nIndex)
{
    if (nIndex < 0 || nIndex >= FIND_COUNT)
        return;
    m_nFindMode = nIndex;
    // Shows the same map again so that the panel is rebuilt for the new tab. An index outside the
    // tabs, such as -1, has already been turned away.
    ShowZone(m_nShownMap);
}

// Finds a row's button and scrolls so that the row becomes the first one asked for. It answers
// only for the active tab, because m_kRows holds one list at a time. The button gets its new place
// at the next drawing or mouse pass, and the pointer lasts only until the rows are rebuilt.
cButton* cZoneMap::GetSearchRowButton(int nFindMode, uint32_t nID)
{
    if (nFindMode != m_nFindMode)
        return nullptr;
    for (size_t i = 0; i < m_kRows.size(); ++i)
        if (m_kRows[i]->nID == nID) {
            if (m_pScrollBar != nullptr)
                m_pScrollBar->SetCurPosIndex(static_cast<int>(i));
            return m_kRows[i]->pButton.get();
        }
    return nullptr;
}
