// The exchange page base's entries: the list icons, the two sides, picking a partner up, dropping it, the
// quick placement and the mouse over the list and the scene's platforms.
#include "client/windows/event/datatrade/DataTradeBase.h"

#include "client/object/CsC_ModelTable.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

namespace {

// Update_ForMouse compares this with what the two buttons return; another result leads to no
// action.
constexpr int kClicked = 4;

bool IsSide(int nEntry)
{
    return nEntry == DataTradeBase::ENTRY_LEFT || nEntry == DataTradeBase::ENTRY_RIGHT;
}

int OtherSide(int nSide)
{
    return nSide == DataTradeBase::ENTRY_LEFT ? DataTradeBase::ENTRY_RIGHT : DataTradeBase::ENTRY_LEFT;
}

// A missing icon reads as fully transparent, so the list's test for an alpha of at least 1.0 turns
// down both an entry without a sprite and one dimmed to 0.5.
float IconAlpha(const cSprite* pIcon)
{
    return pIcon != nullptr ? pIcon->GetColor().a : 0.0f;
}

void ShowPartnerTooltip(int x, int y, int nListIndex)
{
    if (g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    g_pTooltipMng->GetTooltip()->SetTooltip(x, y, DataTradeBase::kIconSize, DataTradeBase::kIconSize,
                                            DataTradeBase::kPartnerTooltipWidth, cTooltip::KIND_SLOT_LEVEL, nListIndex,
                                            0);
}

} // namespace

// Copies the entry's data without its sprite, its text controls or the two text flags, so the copy
// stays usable while the entry is rebuilt. Drop relies on that for a swap.
DataTradeBase::stDataTradeInfo DataTradeBase::stDataTradeInfo::Record() const
{
    stDataTradeInfo kRecord;
    kRecord.nModelID = nModelID;
    kRecord.nListIndex = nListIndex;
    kRecord.anRect = anRect;
    kRecord.nState = nState;
    kRecord.strIcon = strIcon;
    kRecord.nBlank = nBlank;
    kRecord.pPartner = pPartner;
    kRecord.strNickname = strNickname;
    kRecord.strKind = strKind;
    return kRecord;
}

// An entry without a partner gives -1, which the callers use as the mark of an empty side.
int DataTradeBase::CreatureOf(const stDataTradeInfo& kEntry)
{
    return kEntry.pPartner != nullptr ? static_cast<int>(DataTradeRecord::CreatureID(*kEntry.pPartner)) : -1;
}

// Compares list places, not species, because two filled sides hold the same species. An empty
// source has index -1 and would equal an empty side; the tests for a partner and for 0 or more
// rule that out.
bool DataTradeBase::IsOnSide(const stDataTradeInfo& kSource, int nSide) const
{
    const stDataTradeInfo& kSide = m_akEntry[static_cast<size_t>(nSide)];
    return kSide.pPartner != nullptr && kSource.nListIndex >= 0 && kSide.nListIndex == kSource.nListIndex;
}

// The -1 of an empty side is accepted and does nothing, so callers need not test the index first.
void DataTradeBase::SetListAlpha(int nListIndex, float fAlpha)
{
    if (nListIndex < 0 || nListIndex >= ENTRY_LIST_COUNT)
        return;
    if (cSprite* pIcon = m_akEntry[static_cast<size_t>(nListIndex)].pIcon.get())
        pIcon->SetAlpha(fAlpha);
}

// --- icons ---

void DataTradeBase::GetListIcon(int nEntry, std::string& kPath, uint8_t& nBlank)
{
    stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(nEntry)];
    // Slots count from 1 and entries from 0: entry 0 asks for slot 1.
    sCHAR_INFO* pRecord = DataTradeRecord::FindBySlot(nEntry + 1);
    const uint32_t nCreature = pRecord != nullptr ? DataTradeRecord::CreatureID(*pRecord) : 0;
    if (nCreature == 0) {
        kPath = kEmptyIcon;
        nBlank = 1;
        kEntry.nModelID = -1;
        return;
    }
    const uint32_t nModel = g_pPelkoMng != nullptr ? g_pPelkoMng->GetModelId(nCreature) : 0;
    kEntry.nModelID = static_cast<int>(nModel);
    kPath =
        g_pModelTable != nullptr ? g_pModelTable->GetSmallIconPath(nModel) : CsC_ModelTable().GetSmallIconPath(nModel);
    nBlank = 0;
    // The entry's own place becomes the partner's identity. It travels with each copy to the held
    // entry and the sides, where IsOnSide and the dimming go by it.
    kEntry.nListIndex = nEntry;
    kEntry.pPartner = pRecord;
}

// A list entry looks up its own icon, and the same call fills in its model, list index and
// partner. A given path then replaces only the path and the blank mark. A side or the held entry
// has nothing to look up and starts from the empty icon.
void DataTradeBase::BuildEntryIcon(int nEntry, const std::string* pPath, uint8_t nBlank)
{
    stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(nEntry)];
    std::string kPath = kEmptyIcon;
    uint8_t nPathBlank = 1;
    if (nEntry < ENTRY_LIST_COUNT)
        GetListIcon(nEntry, kPath, nPathBlank);
    if (pPath != nullptr) {
        kPath = *pPath;
        nPathBlank = nBlank;
    }
    kEntry.pIcon.reset();
    kEntry.strIcon = kPath;
    kEntry.nBlank = nPathBlank;
    // With nothing held there is no sprite to draw at the cursor, while an empty list place still
    // gets the empty icon.
    if (nEntry == ENTRY_HELD && nPathBlank != 0)
        return;
    // The empty icon lies below the interface folder, a partner's beside its model.
    const bool bInterface = nPathBlank != 0;
    CsPoint kAt{kEntry.anRect[0], kEntry.anRect[1]};
    if (nEntry == ENTRY_HELD && g_pCursor != nullptr)
        kAt = g_pCursor->GetPos();
    kEntry.pIcon = std::make_unique<cSprite>();
    kEntry.pIcon->Init(GetRoot(), kAt.x, kAt.y, kIconSize, kIconSize, kPath.c_str(), false, 1.0f, 1.0f, 1.0f,
                       bInterface);
    // The scene shows the partners on the sides.
    if (IsSide(nEntry))
        kEntry.pIcon->SetVisible(false);
}

// --- sides ---

void DataTradeBase::CopyEntry(int nEntry, const stDataTradeInfo* pSource)
{
    stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(nEntry)];
    // A partner leaving this entry gets its list icon back to full alpha. If a side held list
    // index 3 and now takes 5, icon 3 returns to 1.0; taking 3 again leaves it alone. A null
    // source counts as -1 and so frees the old one too.
    const int nSourceList = pSource != nullptr ? pSource->nListIndex : -1;
    if (kEntry.nListIndex != nSourceList)
        SetListAlpha(kEntry.nListIndex, 1.0f);
    if (pSource != nullptr) {
        kEntry.nModelID = pSource->nModelID;
        kEntry.nListIndex = pSource->nListIndex;
        kEntry.pPartner = pSource->pPartner;
        return;
    }
    kEntry.nModelID = -1;
    kEntry.nListIndex = -1;
    kEntry.pPartner = nullptr;
    if (kEntry.pIcon != nullptr)
        kEntry.pIcon->SetAlpha(1.0f);
}

void DataTradeBase::RefreshSide(int nSide, const stDataTradeInfo* pSource)
{
    // The source may be a copy that the rebuild below replaces: its path is taken first.
    const std::string kPath = pSource != nullptr ? pSource->strIcon : std::string(kEmptyIcon);
    BuildEntryIcon(nSide, &kPath, pSource != nullptr ? pSource->nBlank : uint8_t{1});
    CopyEntry(nSide, pSource);
    if (nSide == ENTRY_HELD)
        return;
    stDataTradeInfo& kSide = m_akEntry[static_cast<size_t>(nSide)];
    // The source's own text counts only while SetSide has its flag raised; otherwise the default
    // UI text is shown.
    kSide.strNickname =
        pSource != nullptr && pSource->bNickname ? pSource->strNickname : GetUIText("DATA_TRADE_PELKO_NICKNAME");
    kSide.strKind = pSource != nullptr && pSource->bKind ? pSource->strKind : GetUIText("DATA_TRADE_PELKO_TYPENAME");
    if (kSide.pNickname != nullptr)
        kSide.pNickname->SetText(kSide.strNickname.c_str());
    if (kSide.pKind != nullptr)
        kSide.pKind->SetText(kSide.strKind.c_str());
    if (kSide.pData != nullptr)
        kSide.pData->SetText(GetUIText("DATA_TRADE_PELKO_SCALEDATA").c_str());
    if (!m_strDescription.empty())
        SetDescription(m_strDescription);
}

// Observers hear of the species first, then the source is lent the two texts for the length of
// RefreshSide. Flags and strings are wiped afterwards, so a source used again cannot bring old
// names along.
void DataTradeBase::SetSide(int nSide, stDataTradeInfo* pSource)
{
    if (pSource == nullptr || !IsSide(nSide))
        return;
    const int nCreature = CreatureOf(*pSource);
    if (m_kContents != nullptr) {
        if (nSide == ENTRY_LEFT)
            m_kContents->NotifyLeftSlotSet(nCreature);
        else
            m_kContents->NotifyRightSlotSet(nCreature);
    }
    if (pSource->pPartner != nullptr) {
        pSource->strNickname = HudRecords::FieldText(pSource->pPartner->szName);
        pSource->bNickname = true;
    }
    const CsTacticsMng::sEXPLAIN* pExplain = g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(nCreature) : nullptr;
    pSource->bKind = pExplain != nullptr;
    if (pExplain != nullptr)
        pSource->strKind = HudRecords::FieldText(pExplain->szName);
    RefreshSide(nSide, pSource);
    pSource->bNickname = pSource->bKind = false;
    pSource->strNickname.clear();
    pSource->strKind.clear();
}

// An empty side is left alone, so observers get a clear notification only for a side that held a
// partner.
void DataTradeBase::ClearSide(int nSide, stDataTradeInfo*)
{
    if (!IsSide(nSide) || m_akEntry[static_cast<size_t>(nSide)].pPartner == nullptr)
        return;
    if (m_kContents != nullptr) {
        if (nSide == ENTRY_LEFT)
            m_kContents->NotifyLeftSlotCleared();
        else
            m_kContents->NotifyRightSlotCleared();
    }
    RefreshSide(nSide, nullptr);
}

// --- drag and drop ---

void DataTradeBase::StartDrag(int nEntry)
{
    if (nEntry < 0 || nEntry >= ENTRY_HELD)
        return;
    stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(nEntry)];
    if (kEntry.pPartner == nullptr || kEntry.nListIndex < 0)
        return;
    RefreshSide(ENTRY_HELD, &kEntry);
    // Half alpha marks where the partner came from and keeps HandleList from picking the same list
    // icon up again.
    if (kEntry.pIcon != nullptr)
        kEntry.pIcon->SetAlpha(0.5f);
    m_bDragging = 1;
}

// Ends a drag on a side, or off both sides when the target is the held entry; a null source only
// ends the drag. Two filled sides must share a species, so the dropped partner has to match unless
// the opposite side is empty.
void DataTradeBase::Drop(int nTarget, stDataTradeInfo* pSource)
{
    if (pSource != nullptr) {
        const int c = CreatureOf(*pSource);
        if (CsPelkoMng::IsReservedPartnerId(static_cast<uint32_t>(c))) {
            if (m_kContents != nullptr)
                m_kContents->ShowTradeMessage(DataTradeContents::MSG_RESERVED_PARTNER, L"");
        } else if (IsSide(nTarget)) {
            const int nOther = OtherSide(nTarget);
            const int nHere = CreatureOf(m_akEntry[static_cast<size_t>(nTarget)]);
            const int nThere = CreatureOf(m_akEntry[static_cast<size_t>(nOther)]);
            bool bSwapped = false;
            if (nThere == -1) {
                SetSide(nTarget, pSource);
            } else if (c == nHere) {
                // Say the left holds list index 2, the right holds 5, and 5 is dropped on the
                // left: the right is cleared and given 2, then the left takes 5. The old data is
                // passed as a copy because SetSide writes into its source.
                if (IsOnSide(*pSource, nOther)) {
                    // The partner of the other side swaps places with this side's.
                    stDataTradeInfo kOld = m_akEntry[static_cast<size_t>(nTarget)].Record();
                    ClearSide(nOther, nullptr);
                    SetSide(nOther, &kOld);
                    SetSide(nTarget, pSource);
                    bSwapped = true;
                } else {
                    // This is another partner of the same species, or the side's own one put back.
                    // Observers get the clear before the set.
                    ClearSide(nTarget, nullptr);
                    SetSide(nTarget, pSource);
                }
            } else if (c == nThere) {
                // This side is empty here, as two filled sides share a species. A partner dragged
                // across from the other side stands on both for a moment, until the check below
                // clears the one it left.
                SetSide(nTarget, pSource);
            } else if (m_kContents != nullptr) {
                m_kContents->ShowTradeMessage(DataTradeContents::MSG_OTHER_SPECIES, L"");
            }
            // The partner moved over from the other side.
            if (!bSwapped && IsOnSide(*pSource, nOther) && IsOnSide(*pSource, nTarget))
                ClearSide(nOther, nullptr);
        } else if (nTarget == ENTRY_HELD) {
            // A partner dragged off a side leaves it; one fresh from the list is on neither side,
            // so nothing changes.
            for (const int nSide : {int{ENTRY_LEFT}, int{ENTRY_RIGHT}}) {
                if (IsOnSide(*pSource, nSide))
                    ClearSide(nSide, nullptr);
            }
        }
    }
    // The held entry can be the source itself, so it is emptied only after its last use. Emptying
    // it lifts its list icon to full alpha, as does replacing a side's partner, hence both sides'
    // icons are dimmed again last.
    RefreshSide(ENTRY_HELD, nullptr);
    m_bDragging = 0;
    SetListAlpha(m_akEntry[ENTRY_LEFT].nListIndex, 0.5f);
    SetListAlpha(m_akEntry[ENTRY_RIGHT].nListIndex, 0.5f);
}

void DataTradeBase::QuickPlace(int nEntry)
{
    if (nEntry < 0 || nEntry >= ENTRY_LIST_COUNT)
        return;
    const stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(nEntry)];
    const int c = CreatureOf(kEntry);
    if (c == -1)
        return;
    if (CsPelkoMng::IsReservedPartnerId(static_cast<uint32_t>(c))) {
        if (m_kContents != nullptr)
            m_kContents->ShowTradeMessage(DataTradeContents::MSG_RESERVED_PARTNER, L"");
        return;
    }
    // 0 the side is empty, 1 it holds the same species, -1 another.
    const auto Match = [this, c](int nSide) {
        const int nHeld = CreatureOf(m_akEntry[static_cast<size_t>(nSide)]);
        return nHeld == -1 ? 0 : (nHeld == c ? 1 : -1);
    };
    const int l = Match(ENTRY_LEFT);
    const int r = Match(ENTRY_RIGHT);
    int nTarget = -1;
    // With species A on the left and the right empty, another A gives 1 and 0 and goes right,
    // while a B gives -1 and 0 and replaces the left. With A on both sides, a further A replaces
    // the right, and a B gives -1 twice and only brings the message.
    if (l == -1) {
        if (r == -1 && m_kContents != nullptr)
            m_kContents->ShowTradeMessage(DataTradeContents::MSG_OTHER_SPECIES, L"");
        else if (r == 0)
            nTarget = ENTRY_LEFT;
    } else if (l == 0) {
        // The left is empty here, but a right side of another species is replaced instead, since
        // filling the left would pair two species.
        nTarget = r == -1 ? ENTRY_RIGHT : ENTRY_LEFT;
    } else if (r != -1) {
        nTarget = ENTRY_RIGHT;
    }
    if (nTarget == -1)
        return;
    // The choice runs through an ordinary pick-up and drop, so the dimming and notifications stay
    // the same and the drag is over when this returns.
    StartDrag(nEntry);
    Drop(nTarget, &m_akEntry[ENTRY_HELD]);
}

// --- the mouse ---

bool DataTradeBase::HandleList(int nButtonState, const CsPoint& kCursor)
{
    // The first entry to take the mouse wins: those after it fall back to LIST_NONE, and a true
    // result keeps HandlePlatform from running.
    bool bTaken = false;
    for (int e = 0; e < ENTRY_LIST_COUNT; ++e) {
        stDataTradeInfo& kEntry = m_akEntry[static_cast<size_t>(e)];
        if (bTaken) {
            kEntry.nState = LIST_NONE;
            continue;
        }
        const bool bInside = kEntry.Contains(kCursor);
        switch (nButtonState) {
        case CCursor::PRIMARY_DOWN:
            if (!bInside) {
                kEntry.nState = LIST_NONE;
                continue;
            }
            kEntry.nState = LIST_PRESSED;
            // Only a fully opaque icon is picked up, so a partner already on a side cannot be
            // taken from the list again. During a drag, a press here takes the held partner off
            // its side.
            if (m_bDragging == 0 && IconAlpha(kEntry.pIcon.get()) >= 1.0f)
                StartDrag(e);
            else if (m_bDragging != 0)
                Drop(ENTRY_HELD, &m_akEntry[ENTRY_HELD]);
            bTaken = true;
            break;
        case CCursor::SECONDARY_DOWN:
            if (bInside) {
                kEntry.nState = LIST_SECONDARY;
                if (m_bDragging == 0 && IconAlpha(kEntry.pIcon.get()) >= 1.0f)
                    QuickPlace(e);
                bTaken = true;
            } else {
                kEntry.nState = LIST_NONE;
            }
            break;
        default:
            kEntry.nState = bInside ? LIST_HOVER : LIST_NONE;
            bTaken = bInside;
            break;
        }
        if (bInside && kEntry.nListIndex >= 0)
            ShowPartnerTooltip(kEntry.anRect[0], kEntry.anRect[1], kEntry.nListIndex);
    }
    return bTaken;
}

bool DataTradeBase::HandlePlatform(int nButtonState, const CsPoint& kCursor)
{
    // The contents are not null here because Update_ForMouse leaves early without them. The left
    // platform wins if both report the cursor.
    int nSide = -1;
    if (m_kContents->IsLeftPlatformHovered())
        nSide = ENTRY_LEFT;
    else if (m_kContents->IsRightPlatformHovered())
        nSide = ENTRY_RIGHT;
    if (nSide == -1) {
        if (nButtonState == CCursor::PRIMARY_DOWN && m_bDragging != 0)
            Drop(ENTRY_HELD, &m_akEntry[ENTRY_HELD]);
        return false;
    }
    stDataTradeInfo& kSide = m_akEntry[static_cast<size_t>(nSide)];
    if (nButtonState == CCursor::PRIMARY_DOWN) {
        if (m_bDragging == 0)
            StartDrag(nSide);
        else
            Drop(nSide, &m_akEntry[ENTRY_HELD]);
    } else if (nButtonState == CCursor::SECONDARY_DOWN && m_bDragging == 0 && kSide.pPartner != nullptr) {
        ClearSide(nSide, nullptr);
    }
    // Read after the click is handled, so a side just cleared has index -1 and shows no tooltip.
    if (kSide.nListIndex >= 0)
        ShowPartnerTooltip(kCursor.x, kCursor.y, kSide.nListIndex);
    return true;
}

int DataTradeBase::Update_ForMouse()
{
    // While the exchange effect plays, the page takes no mouse input, so a click cannot change the
    // sides before the request is sent.
    if (m_kContents == nullptr || m_kContents->IsBusy())
        return 1;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (g_pCursor == nullptr)
        return nResult;
    const int nButtonState = g_pCursor->GetButtonState();
    const CsPoint kCursor = g_pCursor->GetPos();
    if (!HandleList(nButtonState, kCursor))
        HandlePlatform(nButtonState, kCursor);
    if (m_pExchange != nullptr && m_pExchange->Update_ForMouse() == kClicked) {
        OnExchangeButton();
        return nResult;
    }
    // The select button leads back to the selection page, which closes this one: nothing of it is touched
    // afterwards.
    if (m_pSelect != nullptr && m_pSelect->Update_ForMouse() == kClicked)
        FireGameEvent(DataTradeContents::GE_DATA_TRADE_OPEN_SELECT, nullptr);
    return nResult;
}
