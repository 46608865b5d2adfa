/*
 * Shows the enchant values of the left and right partners as icon cells beside text labels, on top
 * of what DataTradeBase draws. Create places the labels once, while Render reads the values from
 * the partners anew at each drawing, so a changed side needs no refresh here. A result only starts
 * a blink, during which the values are left out, and the send notification is passed on to
 * SendRequest.
 */
#include "client/windows/event/datatrade/DataTradePelkoUpgrade.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/cIcon.h"
#include "client/ui/cText.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"

namespace {

constexpr float kGrey = 0.98f;
constexpr int kBlinkSteps = 10;
// Ten steps of 0.2 s make a blink of two seconds.
constexpr float kBlinkInterval = 0.2f;
// The entries of the second enchant array shown under AT, DE, CR and EV.
constexpr int kValueEntries[DataTradePelkoUpgrade::kValueCount] = {0, 1, 2, 4};
// One index v runs through kValueEntries, kLabelKeys and kLabelAt, so a change of order in one
// table must be made in all three.
constexpr const char* kLabelKeys[DataTradePelkoUpgrade::kValueCount] = {
    "DATA_TRADE_UPGRADE_UI_AT", "DATA_TRADE_UPGRADE_UI_DE", "DATA_TRADE_UPGRADE_UI_CR", "DATA_TRADE_UPGRADE_UI_EV"};
// A label's place from the middle of its panel plus 16 (x) and from the panel's top (y).
constexpr CsPoint kLabelAt[DataTradePelkoUpgrade::kValueCount] = {{-102, 127}, {22, 127}, {-103, 160}, {22, 160}};

} // namespace

DataTradePelkoUpgrade::DataTradePelkoUpgrade()
    : m_kPageContents(this,
                      {DataTradeContents::DT_NOTIFY_UPGRADE_RESULT, DataTradeContents::DT_NOTIFY_UPGRADE_SEND})
{
}

bool DataTradePelkoUpgrade::BindContents()
{
    if (!DataTradeBase::BindContents())
        return false;
    return m_kPageContents.Bind() != nullptr;
}

void DataTradePelkoUpgrade::Create(int nValue)
{
    DataTradeBase::Create(nValue);
    // Frame 0 gives the title its height, and frames 1 and 2 place the labels of the left and
    // right side. A missing frame counts as position 0, so the page is still built.
    const cWindow* pList = GetFrame(0);
    AddTitle(GetUIText("DATA_TRADE_TITLE_UPGRADE").c_str(), 0, pList != nullptr ? pList->GetClient().y : 0, 10,
             kGrey, kGrey, kGrey);
    SetDescription(GetUIText("DATA_TRADE_UPGRADE"));
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(10, kGrey, kGrey, kGrey);
    kInfo.bShadow = 1;
    kInfo.uAlign = cText::ALIGN_CENTER;
    for (int nSide = 0; nSide < 2; ++nSide) {
        const cWindow* pPanel = GetFrame(1 + nSide);
        const CsPoint kPanel = pPanel != nullptr ? pPanel->GetClient() : CsPoint{};
        // A panel at x 100 and 200 wide gives 100 + 100 + 16 = 216, which puts its AT label at 114
        // and its DE label at 238.
        const int nMiddle = kPanel.x + (pPanel != nullptr ? pPanel->GetSize().x : 0) / 2 + 16;
        for (int v = 0; v < kValueCount; ++v) {
            kInfo.SetText(GetUIText(kLabelKeys[v]));
            // The same index formula as in GetLabel: side 1 with v 2 is stored at 6.
            m_apLabel[static_cast<size_t>(nSide * kValueCount + v)] =
                AddText(&kInfo, nMiddle + kLabelAt[v].x, kPanel.y + kLabelAt[v].y);
        }
    }
}

std::array<int, DataTradePelkoUpgrade::kValueCount> DataTradePelkoUpgrade::GetShownValues(int nSide)
{
    std::array<int, kValueCount> anValues{};
    const sCHAR_INFO* pPartner = GetEntry(nSide == 0 ? ENTRY_LEFT : ENTRY_RIGHT)->pPartner;
    m_apDrawn[static_cast<size_t>(nSide)] = pPartner;
    if (pPartner == nullptr)
        return anValues;
    // The last value skips an entry: v 3 reads entry 4 of the second array, which is
    // anEnchant[10].
    for (int v = 0; v < kValueCount; ++v)
        anValues[static_cast<size_t>(v)] = DataTradeRecord::SecondEnchant(*pPartner, kValueEntries[v]);
    return anValues;
}

void DataTradePelkoUpgrade::Render()
{
    DataTradeBase::Render();
    if (IsBlinking() || g_pIcon == nullptr)
        return;
    for (int nSide = 0; nSide < 2; ++nSide) {
        const std::array<int, kValueCount> anValues = GetShownValues(nSide);
        for (int v = 0; v < kValueCount; ++v) {
            const cText* pLabel = GetLabel(nSide, v);
            if (pLabel == nullptr)
                continue;
            // The value itself is the cell number on the sheet, drawn 45 to the right of its label
            // and 1 above it.
            const CsPoint kAt = pLabel->GetClientPos();
            g_pIcon->RenderIconAt(kValueSheet, kAt.x + kValueAt.x, kAt.y + kValueAt.y, anValues[static_cast<size_t>(v)]);
        }
    }
}

// The stream is not read, because Render takes the values from the partners once the blink is
// over.
void DataTradePelkoUpgrade::OnResult(ContentsStream&)
{
    StartBlink(kBlinkSteps, kBlinkInterval);
}

void DataTradePelkoUpgrade::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID == DataTradeContents::DT_NOTIFY_UPGRADE_RESULT)
        OnResult(kStream);
    else if (nNotifyID == DataTradeContents::DT_NOTIFY_UPGRADE_SEND)
        SendRequest();
}
