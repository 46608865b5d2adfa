// The incubator view's rows: one per incubator slot, and the countdown of the slots that incubate.
#include "client/windows/character/CPelkoIncubatorViewer.h"

#include "client/network/GameRules.h"
#include "client/object/CsC_ModelTable.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cText.h"
#include "client/windows/character/PelkoArchiveCell.h"

#include "base/StringFormat.h"
#include "base/StringReplace.h"

#include <cwchar>

namespace {

// Fills the grid with one row per incubator slot and keeps the button texts of the incubating ones
// up to date. BuildRows empties the grid and lets AddRow assemble each row from the content's slot
// data. A row keeps only its slot number, in an INCU_INFO, and RefreshCountdowns uses that number
// to look the slot up again, so no pointer to slot data is stored. Both paths get their time text
// from FormatRemaining, which leaves the wording to FormatSeconds. A refresh changes button texts
// only; when a slot starts, stops or changes its contents, BuildRows must run to update the
// pictures and the enabled state.
constexpr char kBoxTexture[] = "TacticsHouse\\Storage_Gbox.tga";
constexpr char kSlotTexture[] = "TacticsHouse\\Storage_slot.tga";
constexpr char kGrowthTexture[] = "TacticsHouse\\Storage_growth.tga";
constexpr char kButtonTexture[] = "CommonUI\\Menu_btn.tga";
// The place is 48 by 48 and the icon below 36 by 36, starting 6 pixels further in on both axes.
// The item place (42) and its icon (30) keep the same margin of 6.
constexpr CsRect kPelkoPlace{10, 50, 58, 98};
constexpr CsRect kPelkoIcon{16, 56, 52, 92};
constexpr CsRect kItemPlace{100, 55, 142, 97};
constexpr CsRect kItemIcon{106, 61, 136, 91};
constexpr CsRect kButtonRect{160, 55, 290, 95};
constexpr CsPoint kButtonLabel{65, 13};
constexpr CsPoint kLevelAt{10, 10};
constexpr CsPoint kNameAt{70, 10};
constexpr int kRowPointSize = 11;
constexpr float kTextColor = 0.98f;
constexpr float kDisabledTint[3] = {0.3608f, 0.4235f, 0.5176f};
constexpr int kItemIconKind = 1;
constexpr int kTypeIconKind = 22;
constexpr int kTypeIconSize = 19;
constexpr int kTypeIconsRight = 271;
constexpr int kTypeIconsY = 10;
constexpr int kSecondsPerDay = 86400;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

int Width(const CsRect& kRect) { return kRect.right - kRect.left; }
int Height(const CsRect& kRect) { return kRect.bottom - kRect.top; }

cText::sTEXTINFO RowText(const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kRowPointSize, kTextColor, kTextColor, kTextColor);
    kInfo.SetText(strText);
    return kInfo;
}

// The button element of a row, or null.
cButton* RowButton(const cGridListBoxItem* pRow)
{
    if (pRow == nullptr || pRow->GetItem() == nullptr)
        return nullptr;
    // AddRow puts a single button into a row, so a search by type is enough to find it.
    const auto* pElement = static_cast<const cString::sBUTTON*>(pRow->GetItem()->FindElementByType(cString::BUTTON));
    return pElement != nullptr ? pElement->m_pButton : nullptr;
}

} // namespace

// Shows the largest unit that is not zero, with the next smaller one for days and hours. 90061
// seconds give 1 day 1 hour, 3700 give 1 hour 1 minute, 90 give 1 minute and 59 give 59 seconds. A
// translated format must keep the same %d placeholders in the same order, because the arguments
// are fixed here.
std::wstring CPelkoIncubatorViewer::FormatSeconds(int nRemaining)
{
    std::wstring strText;
    if (nRemaining <= 0) {
        FormatW(strText, TranslateKorToEng(L"%d 초"), 0);
    } else {
        const int nDays = nRemaining / kSecondsPerDay;
        // These are total hours, not the hours left after whole days. For 90061 seconds that is
        // 25, and the day branch subtracts 1 * 24 to show 1. The minutes line relies on the total
        // too: 1501 - 25 * 60 = 1.
        const int nHours = nRemaining / kSecondsPerHour;
        const int nMinutes = nRemaining / kSecondsPerMinute - nHours * 60;
        if (nDays > 0)
            FormatW(strText, TranslateKorToEng(L"%d 일 %d 시간"), nDays, nHours - nDays * 24);
        else if (nHours > 0)
            FormatW(strText, TranslateKorToEng(L" %d 시간 %d 분 "), nHours, nMinutes);
        else if (nRemaining / kSecondsPerMinute > 0)
            FormatW(strText, TranslateKorToEng(L"%d 분"), nMinutes);
        else
            FormatW(strText, TranslateKorToEng(L"%d 초"), nRemaining % kSecondsPerMinute);
    }
    // A translation may be longer than the Korean text, so the result is cut to kMaxTextChars.
    if (strText.size() > static_cast<size_t>(kMaxTextChars))
        strText.resize(kMaxTextChars);
    return strText;
}

std::wstring CPelkoIncubatorViewer::FormatRemaining(int nSlot) const
{
    const CPelkoArchiveContents::sIncubatorSlot* pSlot =
        m_kContents != nullptr ? m_kContents->FindIncubatorSlot(nSlot) : nullptr;
    // An unknown slot counts as ending at 0, which lies before a positive server time and so reads
    // as 0 seconds.
    const int nEnd = pSlot != nullptr ? pSlot->nEndTime : 0;
    return FormatSeconds(nEnd - net::GetGameServerTime());
}

void CPelkoIncubatorViewer::BuildRows()
{
    if (m_pTitleText != nullptr)
        m_pTitleText->SetVisible(true);
    if (m_pGuideText != nullptr)
        m_pGuideText->SetVisible(true);
    // Title and guide are already visible at this point, even if there is no content to list.
    if (m_pGrid == nullptr || m_kContents == nullptr)
        return;
    // The old rows must go first, otherwise a second call would list the slots twice.
    m_pGrid->RemoveAllItem();
    for (const auto& kSlot : m_kContents->GetIncubator())
        AddRow(kSlot.first);
}

// Parts are added from back to front: FindPartUnderCursor lets the last match win, so a part must
// follow the pictures it lies on.
void CPelkoIncubatorViewer::AddRow(int nSlot)
{
    const CPelkoArchiveContents::sIncubatorSlot* pSlot = m_kContents->FindIncubatorSlot(nSlot);
    if (pSlot == nullptr)
        return;
    const sCHAR_INFO* pInfo = m_kContents->FindIncubatorPelkoInfo(nSlot);
    const CsPelkoMng::sINFO* pCreature = pInfo != nullptr && g_pPelkoMng != nullptr
                                             ? FindRecord(g_pPelkoMng->GetPelkoMap(), pInfo->nBaseEvoUnit)
                                             : nullptr;
    // Only a partner without a creature record drops the row. A slot with no partner at all has a
    // null pInfo and still gets its row, with an empty place. The test comes before the
    // allocation, so nothing has to be freed.
    if (pInfo != nullptr && pCreature == nullptr)
        return;

    auto* pRow = new PelkoArchiveCell(nSlot, kRowWidth, kRowHeight);
    pRow->AddPicture(kBoxTexture, 0, 0, kRowWidth, kRowHeight);
    pRow->AddPicture(kSlotTexture, kPelkoPlace.left, kPelkoPlace.top, Width(kPelkoPlace), Height(kPelkoPlace),
                     new BT_INFO(nSlot, KIND_PELKO));
    // A creature was only looked up through pInfo, so pInfo is not null inside this block.
    if (pCreature != nullptr) {
        if (g_pModelTable != nullptr)
            pRow->AddPicture(g_pModelTable->GetSmallIconPath(pCreature->nModelId).c_str(), kPelkoIcon.left,
                             kPelkoIcon.top, Width(kPelkoIcon), Height(kPelkoIcon), new BT_INFO(nSlot, KIND_PELKO),
                             false);
        std::wstring strLevel2 = GetUIText("Pelko_Storage_PelkoLevel2");
        ReplaceAllW(strLevel2, L"#PelkoLevel#", std::to_wstring(pInfo->nLevel));
        const cText::sTEXTINFO kLevel = RowText(GetUIText("Pelko_Storage_PelkoLevel1") + L" " + strLevel2);
        pRow->Line().AddText(&kLevel, kLevelAt.x, kLevelAt.y);
        // The length is bounded by the array size because a name that fills the array need not
        // have a terminator.
        const cText::sTEXTINFO kName = RowText(std::wstring(pInfo->szName, wcsnlen(pInfo->szName, sCHAR_INFO::kNameUnits)));
        pRow->Line().AddText(&kName, kNameAt.x, kNameAt.y);
        // The type icons are laid out from right to left, with the first at x 271, the next at 252
        // and then 233.
        int x = kTypeIconsRight;
        for (const auto& [nGroup, nCell] : CreatureTypeIcons(*pCreature)) {
            pRow->Line().AddIcon(kTypeIconSize, kTypeIconSize, kTypeIconKind, nGroup, nCell, x, kTypeIconsY);
            x -= kTypeIconSize;
        }
    }
    const bool bIncubating = pSlot->bIncubating != 0;
    // The growth picture covers the partner place but carries no BT_INFO. The hit test skips it
    // and still finds the place underneath.
    if (bIncubating)
        pRow->AddPicture(kGrowthTexture, kPelkoPlace.left, kPelkoPlace.top, Width(kPelkoPlace), Height(kPelkoPlace));
    pRow->AddPicture(kSlotTexture, kItemPlace.left, kItemPlace.top, Width(kItemPlace), Height(kItemPlace),
                     new BT_INFO(nSlot, KIND_ITEM));
    // The item icon has no BT_INFO either, so the slot picture added just before it answers for
    // the item place.
    if (pSlot->nItemId > 0)
        pRow->Line().AddIcon(Width(kItemIcon), Height(kItemIcon), kItemIconKind, pSlot->nItemId, 0, kItemIcon.left,
                             kItemIcon.top);

    auto* pButton = new cButton;
    // The button has no parent and sits at 0, 0, its position in the row comes from AddButton
    // below.
    pButton->Init(nullptr, 0, 0, Width(kButtonRect), Height(kButtonRect), kButtonTexture, false);
    pButton->SetTexToken(0, Height(kButtonRect));
    cText::sTEXTINFO kLabel = RowText(bIncubating ? FormatRemaining(nSlot) : GetUIText("Pelko_Storage_Incubator_BT"));
    kLabel.uAlign = cText::ALIGN_CENTER;
    pButton->SetTextInfo(&kLabel);
    pButton->SetUserData(new BT_INFO(nSlot, KIND_BUTTON));
    // An incubating slot keeps its button enabled so that it can be stopped. An idle one needs
    // both an item and a partner, so item 5 with partner slot 0 leaves the button disabled and
    // tinted.
    if (!bIncubating && (pSlot->nItemId <= 0 || pSlot->nPelkoSlotId <= 0)) {
        pButton->SetEnable(false);
        pButton->SetTextColor(kDisabledTint[0], kDisabledTint[1], kDisabledTint[2]);
    }
    pRow->Line().AddButton(pButton, nSlot, kButtonRect.left, kButtonRect.top, Width(kButtonRect), Height(kButtonRect),
                           kButtonLabel.x, kButtonLabel.y);
    // RefreshCountdowns finds the slot through this INCU_INFO and skips a row that lacks it.
    pRow->SetUserData(new INCU_INFO(nSlot));
    m_pGrid->AddItem(pRow);
}

void CPelkoIncubatorViewer::RefreshCountdowns()
{
    if (m_pGrid == nullptr || m_kContents == nullptr)
        return;
    const int32_t nNow = net::GetGameServerTime();
    for (cGridListBoxItem* pRow : m_pGrid->GetItemList()) {
        const auto* pInfo = dynamic_cast<const INCU_INFO*>(pRow->GetUserData());
        const CPelkoArchiveContents::sIncubatorSlot* pSlot =
            pInfo != nullptr ? m_kContents->FindIncubatorSlot(pInfo->nRow) : nullptr;
        cButton* pButton = RowButton(pRow);
        // Idle slots are skipped so that they keep the start label from AddRow.
        if (pSlot == nullptr || pSlot->bIncubating == 0 || pButton == nullptr)
            continue;
        // A finished slot gets an empty text, where FormatRemaining would give 0 seconds. The
        // temporary string lives until SetText has returned.
        pButton->SetText(pSlot->nEndTime - nNow > 0 ? FormatRemaining(pInfo->nRow).c_str() : L"");
    }
}
