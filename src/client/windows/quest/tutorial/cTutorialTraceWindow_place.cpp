// Where the tutorial's pointer stands each frame: beside the step's target, or hidden when the target is
// not on the screen.
#include "client/windows/quest/tutorial/cTutorialTraceWindow.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cEnchantTactics.h"
#include "client/windows/commerce/cInventory.h"
#include "client/windows/quest/cTalk.h"
#include "client/windows/quest/map/cZoneMap.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_Inven.h"

#include <array>
#include <string_view>

namespace {

// The enchant window's stat areas the pointer can stand beside.
bool IsStatArea(const std::string& strControl)
{
    // The comparison is exact and case-sensitive, so "state_at" or "State_AT2" is no stat area and
    // goes through the ordinary control lookup instead.
    static constexpr std::array<std::string_view, 4> kNames = {"State_AT", "State_BL", "State_CT", "State_EV"};
    for (const std::string_view kName : kNames)
        if (strControl == kName)
            return true;
    return false;
}

} // namespace

void cTutorialTraceWindow::Place()
{
    // TARGET_NONE and unknown kinds end in the default case, which leaves the pointer's position
    // and visibility as they were.
    switch (m_kData.nTargetKind) {
    case sTraceData::TARGET_CONTROL:
        PlaceAtControl();
        break;
    case sTraceData::TARGET_ITEM:
        PlaceAtItem();
        break;
    case sTraceData::TARGET_QUEST:
        PlaceAtTalkRow(false);
        break;
    case sTraceData::TARGET_WINDOW:
        PlaceAtTalkRow(true);
        break;
    default:
        break;
    }
}

void cTutorialTraceWindow::PlaceAtControl()
{
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindowByName(m_kData.strWindowName.c_str()) : nullptr;
    if (pWindow == nullptr) {
        Hide();
        return;
    }
    cWindow* pControl = nullptr;
    // A search row of the zone map is picked by the step's two numbers, not by a name, so this
    // control name is tested before the general lookup.
    if (m_kData.strControlName == kZoneMapControl) {
        auto* pZoneMap = dynamic_cast<cZoneMap*>(pWindow);
        if (pZoneMap == nullptr) {
            Hide();
            return;
        }
        pControl = pZoneMap->GetSearchRowButton(m_kData.nTargetValue, static_cast<uint32_t>(m_kData.nTargetValueSub));
    } else if (pWindow->GetWindowType() == WT_ENCHANT_TACTICS && IsStatArea(m_kData.strControlName)) {
        const auto* pEnchant = dynamic_cast<const cEnchantTactics*>(pWindow);
        // A failed cast yields the same (0, 0) as an unknown area, so one test below hides the
        // pointer for both. A valid point is used as it stands, without the shift that ShowBeside
        // applies.
        const CsPoint kPoint = pEnchant != nullptr ? pEnchant->GetStatAreaPos(m_kData.strControlName.c_str()) : CsPoint{};
        if (kPoint.x == 0 && kPoint.y == 0) // (0, 0) stands for none
            Hide();
        else
            ShowAt(kPoint);
        return;
    } else {
        pControl = pWindow->GetControl(m_kData.strControlName.c_str());
    }
    if (pControl == nullptr || !pControl->IsVisible()) {
        Hide();
        return;
    }
    const CsPoint kAt = pControl->GetClient();
    ShowBeside(kAt.x, kAt.y, pControl->GetSize().y);
}

void cTutorialTraceWindow::PlaceAtItem()
{
    if (g_pGameIF == nullptr || g_pDataMng == nullptr)
        return;
    // The slot counts through all bags: the quotient by kSlotCount is the bag window, the
    // remainder the place in it. With 30 slots a bag, slot 65 would be place 5 of bag 2.
    const int32_t nSlot = g_pDataMng->GetInven().FindItem(static_cast<uint32_t>(m_kData.nTargetValue));
    if (nSlot < 0)
        return;
    const auto* pBag = cGameInterface::GetWindowSafe<cInventory>(nSlot / cInventory::kSlotCount);
    if (pBag == nullptr)
        return;
    // The pointer follows the bag's own visibility, so closing the bag hides it and reopening
    // shows it again.
    SetVisible(pBag->IsShowWindow());
    const CsPoint kSlot = pBag->GetSlotScreenPos(nSlot % cInventory::kSlotCount);
    SetPosition(kSlot.x + kGap - kWidth, kSlot.y);
}

void cTutorialTraceWindow::PlaceAtTalkRow(bool bFocus)
{
    cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindowByName(m_kData.strWindowName.c_str()) : nullptr;
    auto* pTalk = pWindow != nullptr && pWindow->GetWindowType() == WT_TALK ? dynamic_cast<cTalk*>(pWindow) : nullptr;
    if (pTalk == nullptr) {
        Hide();
        return;
    }
    // The focus is set before the row is measured, and the row is then read with sub value 0, the
    // same first argument the focus call uses. A quest target leaves the focus alone and passes
    // its own sub value.
    if (bFocus)
        pTalk->SetMenuFocus(0, m_kData.nTargetValue, false);
    const std::optional<CsRect> kRow = pTalk->GetMenuRect(m_kData.nTargetValue, bFocus ? 0 : m_kData.nTargetValueSub);
    if (!kRow.has_value()) {
        Hide();
        return;
    }
    ShowBeside(kRow->left, kRow->top, kRow->bottom - kRow->top);
}

void cTutorialTraceWindow::ShowBeside(int nLeft, int nTop, int nHeight)
{
    // The pointer's right edge lands kGap inside the target's left edge, and it is centred
    // vertically. For a top of 100, a target height of 20 and a pointer height of 60, y is 100 +
    // (20 - 60) / 2 = 80.
    ShowAt({nLeft + kGap - kWidth, nTop + (nHeight - kHeight) / 2});
}

void cTutorialTraceWindow::ShowAt(CsPoint kPoint)
{
    // Moving comes before showing, so the pointer does not turn visible at its previous place.
    SetPosition(kPoint.x, kPoint.y);
    SetVisible(true);
}
