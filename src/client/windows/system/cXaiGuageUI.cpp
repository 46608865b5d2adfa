/*
 * Shows the gauge and crystal numbers it is given and turns clicks on the cells into requests.
 * Create builds the bar and the row and fills them from the player's tamer; after that Notify
 * brings each change through SetMaximum, SetValues or PlaceForExtraBar. A click changes nothing on
 * screen by itself: it only sends a packet, and the cells follow when new values are notified.
 * m_aCrystal points at pictures inside the row's lines, so it is cleared whenever the row goes
 * away.
 */
#include "client/windows/system/cXaiGuageUI.h"

#include "client/windows/common/PlacedLineSprite.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/CMainFrameContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cUI_ProgressBar.h"
#include "client/world/characters/CTamerUser.h"

#include "base/StringReplace.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr CsPoint kGaugePos{0, 2};
constexpr CsPoint kGaugeSize{134, 16};
constexpr int kFullOffset = 2;
constexpr int kFullSize = 16;

// The values a notification carries, read in the order the model wrote them.
struct sPAIR_STREAM
{
    // The crystal count in both pair notifications; nLarge is the gauge amount that follows it.
    uint16_t nSmall = 0;
    uint32_t nLarge = 0;
};

bool ReadPair(const ContentsStream& kStream, sPAIR_STREAM& kOut)
{
    // Both values need 2 + 4 = 6 bytes from the read position on. A shorter stream returns false
    // with kOut untouched; the read position is not moved either way.
    if (kStream.GetSize() < kStream.GetReadPos() + sizeof(uint16_t) + sizeof(uint32_t))
        return false;
    const uint8_t* pBytes = kStream.GetData() + kStream.GetReadPos();
    std::memcpy(&kOut.nSmall, pBytes, sizeof(uint16_t));
    // The values are copied one by one because the stream is packed: the second starts at byte 2,
    // while the struct aligns nLarge and so usually has padding before it.
    std::memcpy(&kOut.nLarge, pBytes + sizeof(uint16_t), sizeof(uint32_t));
    return true;
}

} // namespace

cXaiGuageUI::cXaiGuageUI()
    : m_kContents(this, {CMainFrameContents::NOTIFY_VALUES, CMainFrameContents::NOTIFY_MAX,
                         CMainFrameContents::NOTIFY_EXTRA_BAR})
{
}

bool cXaiGuageUI::BindContents()
{
    // Reports failure when no model could be bound, since the window has no other source of
    // changes.
    return m_kContents.Bind() != nullptr;
}

void cXaiGuageUI::CloseInternal()
{
    // The picture pointers lead into the row's lines, so they are dropped before the reset takes
    // the row down.
    m_aCrystal = {};
    // A closed window is deleted later, possibly after the model: it forgets the model now.
    m_kContents.Unbind();
    ResetWindow();
}

void cXaiGuageUI::Destroy()
{
    // The bar and the row are in the control list, so they are not deleted here; the pointers to
    // them and to the pictures are only cleared.
    DeleteScript();
    m_pGauge = nullptr;
    m_pRow = nullptr;
    m_aCrystal = {};
}

bool cXaiGuageUI::IsExtraBarShown()
{
    return g_pResist != nullptr && g_pResist->m_CenterBar.bExtraQuickSlot != 0;
}

void cXaiGuageUI::Create(int /*nValue*/)
{
    if (!BeginCreate())
        return;
    // The starting height is read from the saved option, because the notification that moves the
    // window only reports later changes: y is 556 with the extra bar and 600 without.
    InitScript(nullptr, kX, IsExtraBarShown() ? kExtraBarY : kY, kWidth, kHeight, false, ANCHOR_NONE,
               ANCHOR_FAR_EDGE);

    m_pGauge = new cUI_ProgressBar;
    m_pGauge->Init(GetRoot(), kGaugePos.x, kGaugePos.y, kGaugeSize.x, kGaugeSize.y, false);
    m_pGauge->SetBackImage("CommonUI\\Progressbar_bg_Center.tga");
    m_pGauge->SetGuageImage("CommonUI\\Progressbar_Center.tga");
    m_pGauge->SetGuageRect(2, 0, 130, 16);
    cText::sTEXTINFO kText;
    kText.InitDefaultFont(8, 0.98f, 0.98f, 0.98f);
    kText.bShadow = 0;
    kText.uAlign = cText::ALIGN_CENTER | cText::ALIGN_VCENTER;
    m_pGauge->SetTextInfo(kText);
    m_pGauge->SetStringType(cUI_ProgressBar::TEXT_VALUE);
    AddChildControl(m_pGauge);

    m_pRow = new cGridListBox;
    // Five cells of 20 with four gaps of 5 take 5 * 20 + 4 * 5 = 120 of the row's 130 pixels.
    m_pRow->Init(GetRoot(), kRowPos.x, kRowPos.y, kRowSize.x, kRowSize.y, kCellGap, kCellGap, kCellSize, kCellSize, 0,
                 cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    m_pRow->SetMouseOverImg("Icon\\Mask_Over.tga");
    m_pRow->SetHighlightBehind(false);
    for (int i = 0; i < kCrystals; ++i) {
        auto* pLine = new cString;
        sCRYSTAL& kCrystal = m_aCrystal[static_cast<size_t>(i)];
        kCrystal.pEmpty = AddPlacedLineSprite(*pLine, 0, 0, kCellSize, kCellSize, "XaiSystem\\xcrystal_empty.tga");
        // The full picture is 16 wide at offset 2, which centres it in the 20-pixel cell (2 + 16 +
        // 2). Only this picture is switched on and off later; the empty one stays visible.
        kCrystal.pFull = AddPlacedLineSprite(*pLine, kFullOffset, kFullOffset, kFullSize, kFullSize, "XaiSystem\\xcrystal_Full.tga");
        kCrystal.bEmpty = true;
        // The item's ID is the cell's index in m_aCrystal; OnCellClick and SetMaximum rely on the
        // two being equal.
        auto* pItem = new cGridListBoxItem(i, kCellSize, kCellSize);
        pItem->SetItem(pLine);
        m_pRow->AddItem(pItem);
    }
    m_pRow->AddEvent(cGridListBox::EVENT_SELECT_TRY, this, &cXaiGuageUI::OnCellClick);
    AddChildControl(m_pRow);

    const CTamerUser* pTamer = CMainFrameContents::PlayerTamer();
    // Without a tamer the window still exists, with cells marked empty, and waits for
    // notifications to fill it.
    if (pTamer == nullptr)
        return;
    const CTamerUser::sUSER_STAT& kStat = *pTamer->GetUserStat();
    SetMaximum(kStat.GetMaxXGauge(), kStat.GetMaxCrystals());
    SetValues(kStat.GetXGauge(), kStat.GetCrystals());
}

bool cXaiGuageUI::IsCellEnabled(int i) const
{
    const cGridListBoxItem* pItem = m_pRow != nullptr ? m_pRow->GetItemFromID(i) : nullptr;
    return pItem != nullptr && pItem->IsEnable();
}

void cXaiGuageUI::SetMaximum(uint32_t nMaxGauge, uint16_t nMaxCrystals)
{
    // The bar keeps an int: a larger maximum is held at the largest it can show.
    if (m_pGauge != nullptr)
        m_pGauge->SetMaxValue(static_cast<float>(std::min<uint32_t>(nMaxGauge, INT_MAX)));
    // The maximum decides which cells are enabled, counted from the left: 3 enables cells 0 to 2
    // and disables 3 and 4, and anything from 5 up enables all five.
    const int nEnabled = std::min<int>(nMaxCrystals, kCrystals);
    for (int i = 0; i < kCrystals; ++i)
        if (cGridListBoxItem* pItem = m_pRow != nullptr ? m_pRow->GetItemFromID(i) : nullptr)
            pItem->m_bEnable = i < nEnabled;
}

void cXaiGuageUI::SetValues(uint32_t nGauge, uint16_t nCrystals)
{
    if (m_pGauge != nullptr)
        m_pGauge->SetProgressPos(static_cast<float>(std::min<uint32_t>(nGauge, INT_MAX)));
    for (int i = 0; i < kCrystals; ++i) {
        sCRYSTAL& kCrystal = m_aCrystal[static_cast<size_t>(i)];
        // Cells fill from index 0: with 2 crystals, cells 0 and 1 show full and 2 to 4 empty. A
        // count above five simply shows every cell full.
        kCrystal.bEmpty = i >= nCrystals;
        if (kCrystal.pFull != nullptr)
            kCrystal.pFull->SetVisible(!kCrystal.bEmpty);
    }
}

void cXaiGuageUI::PlaceForExtraBar(bool bShown)
{
    SetRootClient(kX, bShown ? kExtraBarY : kY);
    // The reset makes the controls take up the root's new position.
    ResetDevice();
}

void cXaiGuageUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case CMainFrameContents::NOTIFY_VALUES: {
        sPAIR_STREAM kPair;
        // The stream holds the count first and the gauge second, the reverse of the parameters of
        // SetValues and SetMaximum, so the arguments are swapped here. A short stream leaves the
        // display as it was.
        if (ReadPair(kStream, kPair))
            SetValues(kPair.nLarge, kPair.nSmall);
        break;
    }
    case CMainFrameContents::NOTIFY_MAX: {
        sPAIR_STREAM kPair;
        if (ReadPair(kStream, kPair))
            SetMaximum(kPair.nLarge, kPair.nSmall);
        break;
    }
    case CMainFrameContents::NOTIFY_EXTRA_BAR:
        // This notification carries a single byte, nonzero for shown; an empty stream is ignored.
        if (kStream.GetSize() > kStream.GetReadPos())
            PlaceForExtraBar(kStream.GetData()[kStream.GetReadPos()] != 0);
        break;
    default:
        break;
    }
}

uint32_t cXaiGuageUI::GetCrystalCost()
{
    return g_pBaseMng != nullptr ? static_cast<uint32_t>(g_pBaseMng->GetLimit().nCrystalGauge) : 0;
}

void cXaiGuageUI::OnCellClick(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    // The select event passes the clicked item as an untyped pointer, so the cast holds only for
    // events of this row.
    const auto* pItem = static_cast<const cGridListBoxItem*>(pArgument);
    if (pItem != nullptr && m_pRow != nullptr)
        OnCrystalClick(m_pRow->GetItemID(pItem));
}

void cXaiGuageUI::OnCrystalClick(int nIndex)
{
    if (nIndex < 0 || nIndex >= kCrystals || net::g_pGame == nullptr)
        return;
    const CTamerUser* pTamer = CMainFrameContents::PlayerTamer();
    if (pTamer == nullptr)
        return;
    const CTamerUser::sUSER_STAT& kStat = *pTamer->GetUserStat();
    // A zero maximum of either kind means the tamer has no gauge to work with, so neither request
    // is sent.
    if (kStat.GetMaxXGauge() == 0 || kStat.GetMaxCrystals() == 0)
        return;
    // The cell's picture picks the request, and the tamer's current values decide whether it goes
    // out. The packets carry no index, so any empty cell charges and any full cell uses. With a
    // cost of 100, a gauge of 250 and 2 of 3 crystals, a click on an empty cell sends the charge.
    if (m_aCrystal[static_cast<size_t>(nIndex)].bEmpty) {
        if (kStat.GetXGauge() >= GetCrystalCost() && kStat.GetCrystals() < kStat.GetMaxCrystals())
            net::g_pGame->SendMainFrame_16030();
        return;
    }
    // Using a crystal needs at least one held and a gauge that is not already at its maximum.
    if (kStat.GetCrystals() != 0 && kStat.GetXGauge() != kStat.GetMaxXGauge())
        net::g_pGame->SendMainFrame_16031();
}

int cXaiGuageUI::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pRow == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kRow = m_pRow->GetClient();
    const CsPoint kSize = m_pRow->GetSize();
    // Returning 0 here is what lets the mouse through over the bar and the gaps beside the row,
    // although the window itself was hit.
    if (g_pCursor->CheckClickBox(kRow.x, kRow.y, kSize.x, kSize.y) == CCursor::OUTSIDE)
        return 0;
    m_pRow->Update_ForMouse(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    if (cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr) {
        std::wstring strText = g_pUITextMng != nullptr ? g_pUITextMng->GetText("TOOLTIP_XGUAGE_CRYSTAL_MSG")
                                                       : std::wstring(L"TOOLTIP_XGUAGE_CRYSTAL_MSG");
        // The cost is put into the text on each pass, so the tooltip follows the base table.
        // Without a text table the key itself is shown, which has no placeholder to fill.
        ReplaceFirstWithUnsigned(strText, L"#value#", GetCrystalCost());
        pTooltip->SetTextTooltip(kRow.x, kRow.y, kSize.x, kSize.y, strText.c_str(), kTooltipPointSize);
    }
    return nResult;
}

void cXaiGuageUI::Render()
{
    RenderScript();
}

void cXaiGuageUI::ResetDevice()
{
    ResetDeviceScript();
}
