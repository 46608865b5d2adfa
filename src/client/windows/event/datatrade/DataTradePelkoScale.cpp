/*
 * Shows a line of size figures under each partner: height, scale and hatch level. Setting a side
 * or receiving a result runs RefreshInfo, which works out the figures from the partner record and
 * its model and hands them to ShowInfo for the text. Creating the page and clearing a side call
 * ShowInfo with empty values instead. The two texts are made in Create, moved in Layout and hidden
 * by their alpha while the page blinks.
 */
#include "client/windows/event/datatrade/DataTradePelkoScale.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cText.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"

#include "base/StringReplace.h"

#include <string>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kBlinkSteps = 10;
constexpr float kBlinkInterval = 0.2f;

// Whatever is not the left entry maps to 1, so GetInfoText checks the side before it uses the
// index.
size_t InfoIndex(int nSide)
{
    return nSide == DataTradeBase::ENTRY_LEFT ? 0u : 1u;
}

} // namespace

DataTradePelkoScale::DataTradePelkoScale()
    : m_kPageContents(this, {DataTradeContents::DT_NOTIFY_SCALE_RESULT, DataTradeContents::DT_NOTIFY_SCALE_SEND})
{
}

bool DataTradePelkoScale::BindContents()
{
    if (!DataTradeBase::BindContents())
        return false;
    return m_kPageContents.Bind() != nullptr;
}

void DataTradePelkoScale::Destroy()
{
    DataTradeBase::Destroy();
    // The texts are not deleted here, only forgotten, so that Layout, ShowInfo and Render find
    // null and skip them.
    m_apInfo = {};
}

void DataTradePelkoScale::Create(int nValue)
{
    DataTradeBase::Create(nValue);
    const cWindow* pList = GetFrame(0);
    AddTitle(GetUIText("DATA_TRADE_TITLE_SCALE").c_str(), 0, pList != nullptr ? pList->GetClient().y : 0, 10, kGrey,
             kGrey, kGrey);
    SetDescription(GetUIText("DATA_TRADE_SCALE"));
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(11, kGrey, kGrey, kGrey);
    kInfo.bShadow = 1;
    kInfo.uAlign = cText::ALIGN_CENTER;
    for (const int nSide : {int{ENTRY_LEFT}, int{ENTRY_RIGHT}}) {
        const stDataTradeInfo* pSide = GetEntry(nSide);
        m_apInfo[InfoIndex(nSide)] = AddText(&kInfo, pSide->anRect[0] + kInfoAt.x, pSide->anRect[1] + kInfoAt.y);
        // Fills the text with the default values until a partner is set.
        ShowInfo(nSide, {});
    }
}

void DataTradePelkoScale::Layout()
{
    // The text positions derive from the entries' rectangles, so the base lays those out first.
    DataTradeBase::Layout();
    for (const int nSide : {int{ENTRY_LEFT}, int{ENTRY_RIGHT}}) {
        const stDataTradeInfo* pSide = GetEntry(nSide);
        if (cText* pInfo = m_apInfo[InfoIndex(nSide)])
            pInfo->SetPos(pSide->anRect[0] + kInfoAt.x, pSide->anRect[1] + kInfoAt.y);
    }
}

cText* DataTradePelkoScale::GetInfoText(int nSide) const
{
    return nSide == ENTRY_LEFT || nSide == ENTRY_RIGHT ? m_apInfo[InfoIndex(nSide)] : nullptr;
}

// Returns false without touching kValues when the model is not found. A negative model number is
// refused before the cast, which would turn -1 into 4294967295.
bool DataTradePelkoScale::GetSizeValues(const sCHAR_INFO& kPartner, int nModelID, sSIZE_VALUES& kValues)
{
    const CsC_ModelTable::sMODEL* pModel =
        g_pModelTable != nullptr && nModelID >= 0 ? g_pModelTable->GetModel(static_cast<uint32_t>(nModelID)) : nullptr;
    if (pModel == nullptr)
        return false;
    const CsC_ModelTable::sMODEL_INFO& kModel = pModel->kInfo;
    // Height in hundredths of the model's unit: height 1.5, model scale 1 and partner scale 1.2
    // give 180. The cast cuts off the fraction, and the added 0.0001 keeps a product such as
    // 179.99998 from showing as 179.
    kValues.nHeight = static_cast<int>(kModel.fHeight * 100.0f * (kModel.fScale * kPartner.fScale) + 0.0001f);
    // The scale as a percentage: a result value of 12550 is stored as 1.255 and shows as 125.
    kValues.nScale = static_cast<int>(kPartner.fScale * 100.0f + 0.0001f);
    kValues.nHatchLevel = DataTradeRecord::HatchLevel(kPartner);
    return true;
}

void DataTradePelkoScale::ShowInfo(int nSide, const sSIZE_VALUES& kValues)
{
    cText* pInfo = GetInfoText(nSide);
    if (pInfo == nullptr)
        return;
    // The text is fetched afresh each time, since the replacements use up its placeholders.
    std::wstring kText = GetUIText("DATA_TRADE_SCALE_INFO");
    ReplaceAllWithInt(kText, L"#PelkoHeight#", kValues.nHeight);
    ReplaceAllWithInt(kText, L"#PelkoScale#", kValues.nScale);
    ReplaceAllWithInt(kText, L"#PelkoHatchLV#", kValues.nHatchLevel);
    pInfo->SetText(kText.c_str());
}

// False means no partner or no model, and the text then stays as it was.
bool DataTradePelkoScale::RefreshInfo(int nSide)
{
    const stDataTradeInfo* pSide = GetEntry(nSide);
    sSIZE_VALUES kValues;
    if (pSide->pPartner == nullptr || !GetSizeValues(*pSide->pPartner, pSide->nModelID, kValues))
        return false;
    ShowInfo(nSide, kValues);
    return true;
}

void DataTradePelkoScale::SetSide(int nSide, stDataTradeInfo* pSource)
{
    DataTradeBase::SetSide(nSide, pSource);
    // Reads the partner and model number from the entry, so it has to follow the base call.
    RefreshInfo(nSide);
}

void DataTradePelkoScale::ClearSide(int nSide, stDataTradeInfo* pSource)
{
    DataTradeBase::ClearSide(nSide, pSource);
    ShowInfo(nSide, {});
}

// The contents have already stored the new scale and hatch level in the records, so the stream is
// not needed. Both sides are refreshed, but the blink depends on the right one alone.
void DataTradePelkoScale::OnResult(ContentsStream&)
{
    RefreshInfo(ENTRY_LEFT);
    if (RefreshInfo(ENTRY_RIGHT))
        StartBlink(kBlinkSteps, kBlinkInterval);
}

void DataTradePelkoScale::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID == DataTradeContents::DT_NOTIFY_SCALE_RESULT)
        OnResult(kStream);
    else if (nNotifyID == DataTradeContents::DT_NOTIFY_SCALE_SEND)
        SendRequest();
}

void DataTradePelkoScale::Render()
{
    // Set before the base renders, so the change shows in the same frame; once the blink ends, the
    // next Render restores full alpha.
    const float fAlpha = IsBlinking() ? 0.0f : 1.0f;
    for (cText* pInfo : m_apInfo) {
        if (pInfo != nullptr)
            pInfo->SetAlpha(fAlpha);
    }
    DataTradeBase::Render();
}
