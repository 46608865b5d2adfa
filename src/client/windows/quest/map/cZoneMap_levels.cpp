// The zone map's five levels (zone, other zone, area, world, overview), climbing between them and the
// jump gate.
#include "client/windows/quest/map/cZoneMap.h"

#include "client/lobby/ItemNameText.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/shell/IMessageBoxes.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cSprite.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/quest/map/ZoneImages.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Fills the five levels and moves between them. Each Show method sets m_nLevel and prepares its
// picture; GoUp finds the parent from m_nShownMap or m_nShownWorld through the world table. What
// is kept differs: the overview is built once until Destroy, the area view is kept while its world
// stays the same, and the world view is rebuilt on every call. The jump gate also works from
// m_nShownMap, and ends in a message box instead of travelling by itself.
constexpr const char* kFirstWorldImage = "Map\\__Map_Eng\\WorldMap\\RealWorld.tga";
// Every world of the second list shares one picture; the tables name none, so the name is chosen here.
constexpr const char* kSecondWorldImage = "Map\\__Map_Eng\\WorldMap\\World2.tga";
constexpr const char* kOverviewImage = "Map\\__Map_Eng\\WorldMap\\World.tga";
constexpr int kNavWidth = 91;
constexpr int kNavHeight = 79;
constexpr int kBigWidth = 193;
constexpr int kBigHeight = 167;

struct sOVERVIEW_BUTTON
{
    int x;
    int y;
    uint32_t nKind;
};
// Position and world kind, the kind being what ShowWorld takes. The rectangles overlap: the first
// spans x 89 to 282 and y 129 to 296, and the second starts at (238, 215).
constexpr sOVERVIEW_BUTTON kOverviewButtons[] = {{89, 129, 1}, {238, 215, 2}};

// Asks HasArea before GetArea, and gives null when the table or the area is missing. The table's
// ids are 16 bits wide, hence the casts.
const CsWorldMapMng::sAREA* AreaOf(uint32_t nMapID)
{
    return g_pWorldMapMng != nullptr && g_pWorldMapMng->HasArea(static_cast<uint16_t>(nMapID))
               ? g_pWorldMapMng->GetArea(static_cast<uint16_t>(nMapID))
               : nullptr;
}

// Without player data every map counts as closed.
bool IsMapOpened(uint32_t nMapID)
{
    return g_pDataMng != nullptr && g_pDataMng->GetMapOpen().IsOpened(static_cast<int32_t>(nMapID));
}

// The area record's fields the zone map reads: the order value of a kind-4 area and its button's place.
int32_t OrderOf(const CsWorldMapMng::sAREA& kArea) { return kArea.nCol10; }
CsPoint PlaceOf(const CsWorldMapMng::sAREA& kArea) { return {kArea.nCol12, kArea.nCol13}; }
CsPoint PlaceOf(const CsWorldMapMng::sWORLD& kWorld) { return {kWorld.kInfo.nCol6, kWorld.kInfo.nCol7}; }

} // namespace

// Gives 0 while there is no terrain, so callers get a usable id but cannot tell that case apart
// from a map numbered 0.
uint32_t cZoneMap::CurrentMapID()
{
    return g_pTerrainRoot != nullptr ? static_cast<uint32_t>(g_pTerrainRoot->GetMapID()) : 0;
}

// Any level other than area and world gets the overview's list, the two zone levels included, so
// the caller must rule those out.
cZoneMap::ButtonList& cZoneMap::ButtonsOf(int nLevel)
{
    if (nLevel == LEVEL_AREA)
        return m_kAreaButtons;
    return nLevel == LEVEL_WORLD ? m_kWorldButtons : m_kOverviewButtons;
}

std::unique_ptr<cZoneMap::sBTN_INFO> cZoneMap::MakeNavButton(int x, int y, int nWidth, int nHeight,
                                                             const char* pcTexture, uint32_t nID, bool bEnable) const
{
    auto pInfo = std::make_unique<sBTN_INFO>();
    pInfo->pButton = MakeOwnedButton(GetRoot(), x, y, nWidth, nHeight, nWidth, 0, pcTexture, kButtonSound);
    // The enabled state is taken once, when the button is made; a map opened later shows only
    // after its list is rebuilt.
    pInfo->pButton->SetEnable(bEnable);
    pInfo->nID = nID;
    return pInfo;
}

// --- the zone ---

void cZoneMap::ShowZone(int32_t nMapID)
{
    if (nMapID < 0)
        nMapID = static_cast<int32_t>(CurrentMapID());
    // The panel may swap in the tracked target's map, so the level, frame and picture below must
    // use the id it returns, not the one passed in.
    nMapID = PreparePanel(nMapID);
    const auto nMap = static_cast<uint32_t>(nMapID);
    m_nLevel = nMap == CurrentMapID() ? LEVEL_ZONE : LEVEL_OTHER_ZONE;
    m_kFrame.Set(nMap, static_cast<float>(kSide));
    SetZoneImage(nMap);
    // Marks are rebuilt for the current map only, and stay empty if its zone kind is not 0.
    // Showing another map leaves the list as it was, so it has to be read together with m_nLevel.
    if (m_nLevel == LEVEL_ZONE) {
        ReleaseMapNpcMarks(m_kMarks);
        if (GetZoneKind(nMap) == 0)
            BuildMapNpcMarks(nMap, m_kMarks, true);
    }
    // Runs before the arrow is asked, so a target set here is marked in the same call.
    if (m_nFindMode == FIND_CONSIGNMENT)
        TrackConsignment(nMap);
    if (g_pQuestArrow != nullptr && g_pQuestArrow->IsActive())
        SetTargetMark();
}

// The shown map changes even when it has no picture; m_pZoneImage is then null, since the old one
// is dropped first.
void cZoneMap::SetZoneImage(uint32_t nMapID)
{
    m_pZoneImage.reset();
    m_nShownMap = static_cast<int32_t>(nMapID);
    m_bEmptyZone = GetZoneKind(nMapID) == kEmptyZoneKind;
    const std::string strImage = GetZoneImagePath(nMapID);
    if (!strImage.empty())
        m_pZoneImage = MakeOwnedSprite(GetRoot(), 0, 0, kSide, kSide, strImage.c_str());
}

// --- the area, world and overview views ---

void cZoneMap::ShowArea(uint32_t nWorldID)
{
    m_nLevel = LEVEL_AREA;
    // Coming back to the same world keeps its picture and buttons, including their enabled states.
    if (static_cast<int32_t>(nWorldID) == m_nShownWorld)
        return;
    m_kAreaButtons.clear();
    m_nShownWorld = static_cast<int32_t>(nWorldID);
    char szImage[64];
    // World 3 gives a name ending in Area3.tga. Even a ten-digit id needs 41 characters with the
    // terminator, so 64 are enough.
    std::snprintf(szImage, sizeof(szImage), "Map\\__Map_Eng\\AreaMap\\Area%u.tga", nWorldID);
    m_pAreaImage = MakeOwnedSprite(GetRoot(), 0, 0, kSide, kSide, szImage);
    const CsWorldMapMng::sWORLD* pWorld =
        g_pWorldMapMng != nullptr ? g_pWorldMapMng->GetWorld(static_cast<uint16_t>(nWorldID)) : nullptr;
    // The picture is already made, so without player data or a world record the view appears with
    // no buttons.
    if (g_pDataMng == nullptr || pWorld == nullptr)
        return;
    auto Add = [this](const CsWorldMapMng::sAREA& kArea) {
        const CsPoint kPlace = PlaceOf(kArea);
        m_kAreaButtons.push_back(MakeNavButton(kPlace.x, kPlace.y, kNavWidth, kNavHeight,
                                               "Map\\WorldMap\\Smallmask.tga", kArea.nAreaId,
                                               IsMapOpened(kArea.nAreaId)));
    };
    // Areas without a zone picture come last, by their order value (table order within one value).
    std::vector<const CsWorldMapMng::sAREA*> kAside;
    for (const CsWorldMapMng::sAREA* pArea : pWorld->GetAreaList()) {
        if (pArea->nMiniMapMode == kEmptyZoneKind)
            kAside.push_back(pArea);
        else
            Add(*pArea);
    }
    // With order values 2, 1, 2 for A, B and C, the buttons come as B, A, C.
    std::stable_sort(kAside.begin(), kAside.end(),
                     [](const auto* a, const auto* b) { return OrderOf(*a) < OrderOf(*b); });
    // For these areas a place of (0, 0) means no button; areas with a zone picture are added above
    // without that test.
    for (const CsWorldMapMng::sAREA* pArea : kAside)
        if (PlaceOf(*pArea) != CsPoint{0, 0})
            Add(*pArea);
}

// Any kind other than kFirstListKind gets the second picture and the second list. The kind is not
// remembered, so there is no early return as in ShowArea.
void cZoneMap::ShowWorld(uint32_t nKind)
{
    m_nLevel = LEVEL_WORLD;
    m_kWorldButtons.clear();
    m_pWorldImage = MakeOwnedSprite(GetRoot(), 0, 0, kSide, kSide,
                                    nKind == CsWorldMapMng::kFirstListKind ? kFirstWorldImage : kSecondWorldImage);
    if (g_pWorldMapMng == nullptr)
        return;
    const auto& kWorlds = nKind == CsWorldMapMng::kFirstListKind ? g_pWorldMapMng->GetFirstKindWorldList()
                                                                 : g_pWorldMapMng->GetWorldList();
    for (const CsWorldMapMng::sWORLD* pWorld : kWorlds) {
        const uint16_t nWorldID = pWorld->kInfo.nWorldId;
        // Worlds that are not opened still get a button, but a disabled one.
        const bool bOpened = g_pDataMng != nullptr && g_pDataMng->GetMapOpen().IsWorldOpened(nWorldID);
        const CsPoint kPlace = PlaceOf(*pWorld);
        m_kWorldButtons.push_back(MakeNavButton(kPlace.x, kPlace.y, kNavWidth, kNavHeight,
                                                "Map\\WorldMap\\smallmask.tga", nWorldID, bOpened));
    }
}

void cZoneMap::ShowOverview()
{
    m_nLevel = LEVEL_OVERVIEW;
    // Destroy drops the picture and the buttons together, so testing the picture is enough to
    // avoid adding the two buttons twice.
    if (m_pOverviewImage != nullptr)
        return;
    m_pOverviewImage = MakeOwnedSprite(GetRoot(), 0, 0, kSide, kSide, kOverviewImage);
    for (const sOVERVIEW_BUTTON& kButton : kOverviewButtons)
        m_kOverviewButtons.push_back(
            MakeNavButton(kButton.x, kButton.y, kBigWidth, kBigHeight, "Map\\WorldMap\\Bigmask.tga", kButton.nKind, true));
}

// When the area or world record is missing, the level stays as it is and the click does nothing.
void cZoneMap::GoUp()
{
    switch (m_nLevel) {
    case LEVEL_ZONE:
    case LEVEL_OTHER_ZONE:
        if (const CsWorldMapMng::sAREA* pArea = AreaOf(static_cast<uint32_t>(m_nShownMap)))
            ShowArea(pArea->nWorldId);
        break;
    case LEVEL_AREA:
        if (const CsWorldMapMng::sWORLD* pWorld =
                g_pWorldMapMng != nullptr ? g_pWorldMapMng->GetWorld(static_cast<uint16_t>(m_nShownWorld)) : nullptr)
            ShowWorld(pWorld->kInfo.nKind);
        break;
    case LEVEL_WORLD:
        ShowOverview();
        break;
    default:
        break;
    }
}

// --- the jump gate ---

bool cZoneMap::CanUseJumpGate() const
{
    // The current map is not refused here; UseJumpGate answers that case with a message.
    if (g_pDataMng == nullptr || m_nShownMap < 0 || IsPlayerPartnerInBattle())
        return false;
    if (g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true))
        return false;
    return IsMapOpened(static_cast<uint32_t>(m_nShownMap));
}

void cZoneMap::UseJumpGate()
{
    if (m_nShownMap < 0)
        return;
    const auto nMapID = static_cast<uint32_t>(m_nShownMap);
    // Checked before the items, so the player gets this message whether or not the bag holds a
    // jump item.
    if (nMapID == CurrentMapID()) {
        PrintMessageByCode(kMsgOwnMap);
        return;
    }
    std::vector<uint32_t> kItems;
    if (g_pBaseMng != nullptr)
        g_pBaseMng->GetJumpBoostersForMap(kItems, nMapID);
    // Leaves silently when no item leads to this map; the list must also not be empty for front()
    // at the end.
    if (kItems.empty() || g_pDataMng == nullptr)
        return;
    // The first listed item found in the bag wins. With items 10, 20 and 30 and only 20 carried,
    // in slot 5, item 10 gives INT_MAX and is skipped, the box gets slot 5, and 30 is never looked
    // up.
    for (const uint32_t nItemID : kItems) {
        const int32_t nSlot = g_pDataMng->GetInven().FindItem(nItemID);
        if (nSlot == INT_MAX)
            continue;
        const CsMapListMng::sMAP* pMap =
            g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(nMapID)) : nullptr;
        // A local copy, because data() must hand over a writable buffer; a map without a record
        // gives an empty name.
        std::wstring strName = pMap != nullptr ? pMap->szName : L"";
        // Nothing is used up here: the box carries the slot and the map for its answer. Print may
        // return null, and then there is nothing to fill in.
        if (cMessageBox* pBox = MessageBoxActions::Print(kMsgUseJumpItem, strName.data())) {
            pBox->m_nValue1 = nSlot;
            pBox->m_nValue2 = static_cast<int>(nMapID);
        }
        return;
    }
    // None of the items is in the bag, so the message names the first one that would serve.
    std::wstring strItem = GetItemNameText(kItems.front());
    PrintMessageByCode(kMsgNoJumpItem, strItem.data());
}
