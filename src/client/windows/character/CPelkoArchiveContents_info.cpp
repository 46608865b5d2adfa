// The partner archive's information view (which record it shows) and the tooltips of its partners and
// incubator places.
#include "client/windows/character/CPelkoArchiveContents.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

#include "base/StringFormat.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr int kTooltipPointSize = 9;
// Added to both cursor coordinates, so a cursor at (100, 200) opens the tooltip at (120, 220)
// instead of under the pointer.
constexpr int kTooltipOffset = 20;
constexpr int kItemTooltipWidth = 310;
constexpr int kItemTooltipValue = 50;

// The kinds ShowPelkoTooltip receives as a plain int. They decide how its second argument is read;
// TIP_MAIN ignores that argument.
enum eTIP : int { TIP_MAIN = 0, TIP_PARTY = 1, TIP_STORAGE = 2, TIP_INCUBATOR_PELKO = 3, TIP_INCUBATOR_ITEM = 4 };

// Returns null while there is no tooltip manager, so callers test the result before using it.
cTooltip* MainTooltip() { return g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr; }

CsPoint TooltipPoint()
{
    // Without a cursor object the offset is applied to a default point, so callers get a position
    // either way.
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    return {kCursor.x + kTooltipOffset, kCursor.y + kTooltipOffset};
}

void ShowText(const std::wstring& strText)
{
    cTooltip* pTooltip = MainTooltip();
    if (pTooltip == nullptr)
        return;
    const CsPoint kAt = TooltipPoint();
    pTooltip->SetTextTooltip(kAt.x, kAt.y, 0, 0, strText.c_str(), kTooltipPointSize);
}

void ShowRecord(const sCHAR_INFO* pInfo)
{
    // A record whose nBaseEvoUnit is 0 counts as empty here: no text is set and the tooltip stays
    // as it was.
    if (pInfo != nullptr && pInfo->nBaseEvoUnit != 0)
        ShowText(CPelkoArchiveContents::PelkoTooltipText(*pInfo));
}

} // namespace

// ---------------------------------------------------------------- the information view

void CPelkoArchiveContents::ShowMainPelkoInfo()
{
    CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner();
    if (pPartner == nullptr || g_pDataMng == nullptr)
        return;
    sCHAR_INFO& kMain = g_pDataMng->GetPostLoad().GetPartnerRecord();
    // The refresh comes before the identity test below, so the record follows the live partner
    // even when the view already shows it and no notification goes out.
    cData_Tactics::FillFromPartner(kMain, pPartner);
    if (m_pShownInfo == &kMain)
        return;
    m_pShownInfo = &kMain;
    NotifyShown(SHOWN_MAIN);
}

// Takes a zero-based index, while GetPartyPelkoInfo counts from 1: index 0 reads place 1. An
// unused place clears the view. A used one that is already shown, or has no nBaseEvoUnit, leaves
// the view as it is.
void CPelkoArchiveContents::ShowPartyPelkoInfo(int nPartyIndex)
{
    const sCHAR_INFO* pInfo = GetPartyPelkoInfo(nPartyIndex + 1);
    if (pInfo != nullptr && pInfo->IsUsed()) {
        if (pInfo->nBaseEvoUnit != 0 && pInfo != m_pShownInfo) {
            m_pShownInfo = pInfo;
            NotifyShown(SHOWN_PARTY);
        }
        return;
    }
    m_pShownInfo = nullptr;
    NotifyShown(SHOWN_NONE);
}

void CPelkoArchiveContents::ShowStoragePelkoInfo(int nIndex)
{
    const sStorageSlot* pSlot = FindStorageSlot(nIndex);
    if (pSlot == nullptr) {
        m_pShownInfo = nullptr;
        NotifyShown(SHOWN_NONE);
        return;
    }
    // The view borrows the record owned by the storage slot. Comparing addresses is enough to skip
    // a repeated notification for the same partner.
    if (pSlot->pInfo.get() != m_pShownInfo) {
        m_pShownInfo = pSlot->pInfo.get();
        NotifyShown(SHOWN_STORAGE);
    }
}

// ---------------------------------------------------------------- tooltips

std::wstring CPelkoArchiveContents::PelkoTooltipText(const sCHAR_INFO& kInfo)
{
    // The text fills a buffer of 64 characters, its terminator included.
    wchar_t szName[sCHAR_INFO::kNameUnits] = {};
    // Copying one unit less than the array holds leaves the last zero in place, so a name that
    // fills its whole field still ends correctly.
    wcsncpy(szName, kInfo.szName, std::size(szName) - 1);
    std::wstring strText;
    std::wstring strLevel;
    FormatW(strText, TranslateKorToEng(L"펠코이름 : %s \n"), szName);
    FormatW(strLevel, TranslateKorToEng(L"펠코레벨 : %d"), static_cast<int>(kInfo.nLevel));
    strText += strLevel;
    // Cut to one character below kTooltipChars, which keeps room for the terminator: 63 characters
    // for a buffer of 64.
    if (strText.size() > static_cast<size_t>(kTooltipChars - 1))
        strText.resize(kTooltipChars - 1);
    return strText;
}

// For TIP_PARTY the value is already the 1-based place number, unlike the index ShowPartyPelkoInfo
// takes. Main, party and storage places stay silent when empty, whereas the incubator places
// answer with a hint text.
void CPelkoArchiveContents::ShowPelkoTooltip(int nKind, int nValue)
{
    switch (nKind) {
    case TIP_MAIN:
        ShowRecord(g_pDataMng != nullptr ? &g_pDataMng->GetPostLoad().GetPartnerRecord() : nullptr);
        break;
    case TIP_PARTY:
        ShowRecord(GetPartyPelkoInfo(nValue));
        break;
    case TIP_STORAGE:
        ShowRecord(FindStoragePelkoInfo(nValue));
        break;
    case TIP_INCUBATOR_PELKO:
        if (const sCHAR_INFO* pInfo = FindIncubatorPelkoInfo(nValue))
            ShowText(PelkoTooltipText(*pInfo));
        else
            ShowText(GetUIText("Pelko_Storage_Incubating_Empty_PelkoSlot"));
        break;
    case TIP_INCUBATOR_ITEM: {
        const sIncubatorSlot* pSlot = FindIncubatorSlot(nValue);
        // Once incubation runs, the place shows the experience rate of its item, looked up by item
        // id; a missing table or record gives 0%.
        if (pSlot != nullptr && pSlot->bIncubating != 0) {
            const CsItemMng::sINFO* pItem =
                g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(pSlot->nItemId)) : nullptr;
            std::wstring strText;
            FormatW(strText, TranslateKorToEng(L"적용 경험치 : %d%%"),
                    pItem != nullptr ? CharacterRecords::IncubationExpRate(*pItem) : 0);
            ShowText(strText);
        } else if (pSlot != nullptr && pSlot->nItemPos != kNone && g_pDataMng != nullptr) {
            cTooltip* pTooltip = MainTooltip();
            cItemData* pItemSlot = g_pDataMng->GetInven().GetSlot(pSlot->nItemPos);
            // An item that is placed but not yet incubating gets the full item tooltip, which
            // needs the inventory slot it lies in. If that slot is gone, nothing is shown, not
            // even the empty-place hint.
            if (pTooltip != nullptr && pItemSlot != nullptr) {
                const CsPoint kAt = TooltipPoint();
                pTooltip->SetTooltip(kAt.x, kAt.y, 0, 0, kItemTooltipWidth, cTooltip::KIND_ITEM, pSlot->nItemId, 0,
                                     kItemTooltipValue, 0, 0, 0, 0, 0, pItemSlot);
            }
        } else {
            ShowText(GetUIText("Pelko_Storage_Incubating_Empty_ItemSlot"));
        }
        break;
    }
    default:
        break;
    }
}
