// The personal store window's frame: the shop's owner, the checks of every update and the drawing.
#include "client/windows/commerce/cPersonStore.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cSprite.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/world/characters/CObjSlotTable.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cStateFlags.h"
#include "client/world/characters/cType.h"

#include "client/shell/IMessageBoxes.h"

#include <cmath>

namespace {

// Ties the window to the character whose shop it shows and closes it once that shop can no longer
// be used. SetOwner stores the owner's pointer together with its class and index, and the later
// checks look the character up again through those numbers. Update tests range, shop and battle in
// that order; a failed test closes the window and ends the frame's work. The drawing and reset
// methods handle the title edit, the row buttons and the block mark next to the base window's
// script. The model's mode decides which checks apply and how many rows are usable.
bool IsBrowsing(int nMode)
{
    return nMode == PersonStoreContents::MODE_BROWSE_PERSONAL || nMode == PersonStoreContents::MODE_BROWSE_UNION;
}

// Covers both union store modes, the player's own and a browsed one. BrowsedShopGone looks for an
// EMPLOYMENT character in these modes and for a tamer in personal browsing.
bool IsAtKeeper(int nMode)
{
    return nMode == PersonStoreContents::MODE_UNION_OWN || nMode == PersonStoreContents::MODE_BROWSE_UNION;
}

} // namespace

// ---------------------------------------------------------------- the owner

void cPersonStore::SetOwner(CsC_AvObject* pOwner)
{
    if (pOwner == nullptr || m_kModel == nullptr)
        return;
    // Stored before the mode test below, so Update's range check also covers modes that send no
    // request.
    m_pOwner = pOwner;
    // Only the low three bits of the kind and the low twelve of the index are kept, for example
    // index 0x1234 becomes 0x234. OwnerStillThere and BrowsedShopGone pass these values to
    // FindCharacter.
    m_nOwnerClass = static_cast<uint32_t>(pOwner->GetKind()) & 7u;
    m_nOwnerIndex = pOwner->m_nIDX & 0x0FFFu;
    m_kModel->SetOwnerUID(GetObjectUID(pOwner));
    const int nMode = m_kModel->GetMode();
    if (!IsBrowsing(nMode))
        return;
    // Browsing starts disabled and asks for the shop's contents. The first argument is 1 for a
    // union store and 0 for a personal one.
    SetEnableWindow(false);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendPersonStore_1515(nMode == PersonStoreContents::MODE_BROWSE_UNION ? 1u : 0u,
                                           m_kModel->GetOwnerUID());
}

// The owner may have left the world since it was remembered: its table must still hold it.
bool cPersonStore::OwnerStillThere() const
{
    if (m_pOwner == nullptr)
        return false;
    ICharacters& kSeam = GetCharacters();
    if (m_pOwner == kSeam.GetPlayerTamer())
        return true;
    // The remembered pointer is only compared here, not dereferenced. If another object now sits
    // at the same class and index, the comparison fails as well.
    return kSeam.FindCharacter(m_nOwnerClass, m_nOwnerIndex) == m_pOwner;
}

bool cPersonStore::OwnerOutOfRange() const
{
    NiPoint3 kOwn;
    // An owner that is gone, or an unknown own position, counts as in range. This test must come
    // before m_pOwner->GetPos() below, which needs a live object.
    if (!OwnerStillThere() || !GetCharacters().GetMyTamerPos(kOwn))
        return false;
    const NiPoint3& kOwner = m_pOwner->GetPos();
    const float fDx = kOwn.x - kOwner.x;
    const float fDy = kOwn.y - kOwner.y;
    // The distance is taken on the x and y axes only, so height does not matter. Offsets of 300
    // and 400 give 500, and a distance of exactly kShopRange is still in range.
    return std::sqrt(fDx * fDx + fDy * fDy) > kShopRange;
}

bool cPersonStore::BrowsedShopGone() const
{
    ICharacters& kSeam = GetCharacters();
    const int nMode = m_kModel->GetMode();
    // At a keeper the existence of the EMPLOYMENT character is enough; no shop flag is read.
    if (IsAtKeeper(nMode))
        return kSeam.FindCharacter(cType::EMPLOYMENT, m_nOwnerIndex) == nullptr;
    if (nMode == PersonStoreContents::MODE_BROWSE_PERSONAL) {
        CsC_AvObject* pTamer = kSeam.FindCharacter(cType::TAMER, m_nOwnerIndex);
        const cStateFlags* pFlags = pTamer != nullptr ? kSeam.GetStateFlags(pTamer) : nullptr;
        // A missing tamer and a tamer without state flags both leave pFlags null, so either counts
        // as a closed shop, just like a cleared SHOP_OPEN flag.
        return pFlags == nullptr || !pFlags->Has(cStateFlags::SHOP_OPEN);
    }
    return false;
}

void cPersonStore::ShopGone()
{
    // The item dialog opened for this window type is removed first, so it does not outlast the
    // shop it refers to.
    cItemSeparate::DeleteInstanceOf(kWindowType, 0);
    PrintMessageByCode(MSG_SHOP_GONE);
    SetEnableWindow(true);
    Close(true);
}

// ---------------------------------------------------------------- every frame

void cPersonStore::Update(float*)
{
    // The checks below use m_kModel without testing it again.
    if (m_kModel == nullptr)
        return;
    if (OwnerOutOfRange()) {
        SetEnableWindow(true);
        Close(true);
        return;
    }
    if (BrowsedShopGone()) {
        ShopGone();
        return;
    }
    // Battle closes the window only while browsing; the setup and own-shop modes stay open.
    if (IsBrowsing(m_kModel->GetMode())) {
        ICharacters& kSeam = GetCharacters();
        CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
        if (pTamer != nullptr && kSeam.IsInBattle(pTamer)) {
            SetEnableWindow(true);
            Close(true);
            return;
        }
    }
    cItemSeparate::UpdateInstance(kWindowType, 0);
    UpdateMoveWindow();
}

// ---------------------------------------------------------------- drawing

int cPersonStore::GetRowLimit() const
{
    if (m_kModel == nullptr)
        return 0;
    // A browsed shop uses the fixed kBrowseLimit; otherwise the limit comes from the model.
    return IsBrowsing(m_kModel->GetMode()) ? kBrowseLimit : m_kModel->GetEntryLimit();
}

// The row is turned into a list index first. With first row 2 and limit 4, rows 0 and 1 are usable
// and row 2 onward is blocked.
bool cPersonStore::IsRowBlocked(int nRow) const { return GetFirstRow() + nRow >= GetRowLimit(); }

void cPersonStore::Render()
{
    RenderScript();
    if (m_pTitleEdit != nullptr)
        m_pTitleEdit->Render();
    if (m_kModel != nullptr) {
        const CsPoint kRoot = GetRootClient();
        for (int i = 0; i < kRows; ++i) {
            const CsRect kIcon = RowIconRect(i);
            // A row button is drawn only where an entry exists, and before the entry, so the
            // entry's picture lies on top of it.
            if (PersonStoreContents::sINFO* pEntry = m_kModel->GetEntry(GetFirstRow() + i)) {
                if (cButton* pRow = GetRowButton(i))
                    pRow->Render();
                // The entry's origin lies 11 left of and 9 above the icon corner. For row 0, whose
                // icon is at (32, 104), that is (21, 95) from the window's root.
                pEntry->Render(kRoot.x + kIcon.left - 11, kRoot.y + kIcon.top - 9);
            }
            if (IsRowBlocked(i) && m_pBlockMark != nullptr)
                m_pBlockMark->RenderAt(kIcon.left, kIcon.top);
        }
    }
    // Drawn last so that the item dialog covers the rows.
    cItemSeparate::RenderInstance(kWindowType, 0);
}

void cPersonStore::ResetDevice()
{
    ResetDeviceScript();
    if (m_pTitleEdit != nullptr)
        m_pTitleEdit->ResetDevice();
    for (const std::unique_ptr<cButton>& pRow : m_apRowButton)
        if (pRow != nullptr)
            pRow->ResetDevice();
    if (m_pBlockMark != nullptr)
        m_pBlockMark->ResetDevice();
    // The entries draw themselves in Render, so they take part in the device reset too.
    if (m_kModel != nullptr)
        for (const auto& pEntry : m_kModel->GetEntries())
            pEntry->ResetDevice();
}

void cPersonStore::ResetChildPosition()
{
    // The base call comes first; the title edit, the row buttons and the block mark are then reset
    // against the new position.
    cBaseWindow::ResetChildPosition();
    if (m_pTitleEdit != nullptr)
        m_pTitleEdit->ResetDevice();
    for (const std::unique_ptr<cButton>& pRow : m_apRowButton)
        if (pRow != nullptr)
            pRow->ResetDevice();
    if (m_pBlockMark != nullptr)
        m_pBlockMark->ResetDevice();
}
