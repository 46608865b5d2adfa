// cIcon: item icons with their grade frames and counts, partner slots, and the cursor pictures.
#include "client/ui/cIcon.h"

#include "client/ui/IInterfaceHost.h"
#include "client/ui/cSprite.h"

namespace {

constexpr int kCursorCell = 25;     // a cursor picture, drawn one pixel right and down of the frame
constexpr int kCursorFrame = 27;    // the held-icon frame and a partner portrait at the cursor
constexpr int kSheetCell = 32;      // what the cursor draws put the sheet sprite back to
constexpr int kPortraitCell = 15;   // of sheet 11: the slot portrait until a summoned one is known

bool IsPartnerSlot(int nId)
{
    return nId >= cIcon::PARTNER_SLOT_FIRST && nId <= cIcon::PARTNER_SLOT_LAST;
}

} // namespace

// The thousands of an icon number name the sheet and the rest names the cell: 2015 is cell 15 of
// sheet 2. The switch to the flagged sheet needs the item itself, so icons drawn from a bare id
// stay on SHEET_ITEM.
void cIcon::SplitItemIconNumber(int& nSheet, int& nCell, const cItemData* pItem, int nNumber)
{
    nSheet = nNumber / 1000;
    nCell = nNumber % 1000;
    if (nSheet == SHEET_ITEM && pItem != nullptr && pItem->m_nRate != 0)
        nSheet = SHEET_ITEM_FLAGGED;
}

// The limits are tested from the highest down, so each range ends where the next begins: 3500
// fails the first test and stops at the second. Numbers below 2000 all share SHEET_SKILL, and
// callers take the cell as number % 1000.
int cIcon::GetSkillSheet(int nNumber)
{
    if (nNumber >= 4000)
        return SHEET_SKILL_4000;
    if (nNumber >= 3000)
        return SHEET_SKILL_3000;
    if (nNumber >= 2000)
        return SHEET_SKILL_2000;
    return SHEET_SKILL;
}

// There are two kinds of failure. A null pRecord means the id is unknown, while a null result with
// pRecord set means the item exists but its sheet does not. A returned sheet therefore implies a
// valid pRecord, and nCell is written only when a record was found.
cIcon::sIcon_Sheet* cIcon::FindItemIcon(uint32_t nItemId, const cItemData* pFlagged, int& nCell,
                                         const CsItemMng::sINFO*& pRecord) const
{
    pRecord = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemId) : nullptr;
    if (pRecord == nullptr)
        return nullptr;
    int nSheet = 0;
    SplitItemIconNumber(nSheet, nCell, pFlagged, pRecord->GetIconNumber());
    return GetSheet(nSheet);
}

void cIcon::RenderGradeFrame(const CsItemMng::sINFO& kRecord, int x, int y)
{
    // Grade 1 uses cell 0. Grade 0 gives index -1, which Render ignores, so such an item has no
    // frame.
    if (sIcon_Sheet* pGrade = GetSheet(SHEET_GRADE))
        pGrade->Render(kRecord.GetGrade() - 1, x, y);
}

void cIcon::RenderGradeFrameSize(const CsItemMng::sINFO& kRecord, int x, int y, int nWidth, int nHeight)
{
    sIcon_Sheet* pGrade = GetSheet(SHEET_GRADE);
    if (pGrade == nullptr)
        return;
    // The sheet's sprite is shared by all its cells, and a sized draw can leave the new size on
    // it. The size is saved here and put back below, so that later draws without a size are not
    // stretched.
    const CsPoint kSize = pGrade->pSprite->GetSize();
    pGrade->RenderSize(kRecord.GetGrade() - 1, x, y, nWidth, nHeight);
    pGrade->pSprite->SetSize(kSize.x, kSize.y);
}

// --- items ---

int cIcon::RenderItem(const cItemData* pItem, int x, int y, bool bCount)
{
    if (pItem == nullptr)
        return 0;
    int nCell = 0;
    const CsItemMng::sINFO* pRecord = nullptr;
    sIcon_Sheet* pSheet = FindItemIcon(pItem->GetId(), pItem, nCell, pRecord);
    // The answer tells whether the item is known, not whether anything was drawn: a missing sheet
    // still answers 1.
    if (pRecord == nullptr)
        return 0;
    if (pSheet == nullptr)
        return 1;
    pSheet->Render(nCell, x, y);
    RenderGradeFrame(*pRecord, x, y);
    // The count goes last, so that the grade frame does not cover the numerals.
    if (bCount)
        pSheet->RenderCount(static_cast<int>(pItem->GetCount()), x, y);
    return 1;
}

// The stretched counterpart of RenderItem, with the same answers. The count offset works from the
// unstretched size: for a 32 pixel cell drawn 48 wide, x moves by 16 and RenderCount adds 25, so
// the last numeral sits at x + 41, again 7 pixels from the right edge.
int cIcon::RenderItemSize(const cItemData* pItem, int x, int y, int nWidth, int nHeight, bool bCount)
{
    if (pItem == nullptr)
        return 0;
    int nCell = 0;
    const CsItemMng::sINFO* pRecord = nullptr;
    sIcon_Sheet* pSheet = FindItemIcon(pItem->GetId(), pItem, nCell, pRecord);
    if (pRecord == nullptr)
        return 0;
    if (pSheet == nullptr)
        return 1;
    const CsPoint kSize = pSheet->pSprite->GetSize();
    pSheet->RenderSize(nCell, x, y, nWidth, nHeight);
    // Restored right after the icon, before other cells of this sheet are drawn.
    pSheet->pSprite->SetSize(kSize.x, kSize.y);
    RenderGradeFrameSize(*pRecord, x, y, nWidth, nHeight);
    // The numerals keep to the bottom-right corner of the stretched icon.
    if (bCount)
        pSheet->RenderCount(static_cast<int>(pItem->GetCount()), x + nWidth - kSize.x, y + nHeight - kSize.y);
    return 1;
}

void cIcon::RenderItemId(uint32_t nItemId, int x, int y)
{
    // A count of 0 makes RenderCount draw nothing, leaving only the icon and its grade frame.
    RenderItemById(nItemId, x, y, 0);
}

void cIcon::RenderItemIdSize(uint32_t nItemId, int x, int y, int nWidth, int nHeight)
{
    int nCell = 0;
    const CsItemMng::sINFO* pRecord = nullptr;
    sIcon_Sheet* pSheet = FindItemIcon(nItemId, nullptr, nCell, pRecord);
    // Testing the sheet is enough: FindItemIcon returns one only together with a record, so
    // *pRecord below is valid.
    if (pSheet == nullptr)
        return;
    const CsPoint kSize = pSheet->pSprite->GetSize();
    pSheet->RenderSize(nCell, x, y, nWidth, nHeight);
    pSheet->pSprite->SetSize(kSize.x, kSize.y);
    RenderGradeFrameSize(*pRecord, x, y, nWidth, nHeight);
}

// Draws the icon and then its grade frame with the same alpha. RenderSizeAlpha changes both size
// and alpha of a shared sprite, so both are saved and put back for each of the two sheets;
// otherwise the next ordinary icon would come out faded or stretched.
void cIcon::RenderItemIdAlpha(uint32_t nItemId, int x, int y, int nWidth, int nHeight, float fAlpha)
{
    int nCell = 0;
    const CsItemMng::sINFO* pRecord = nullptr;
    sIcon_Sheet* pSheet = FindItemIcon(nItemId, nullptr, nCell, pRecord);
    if (pSheet == nullptr)
        return;
    const CsPoint kSize = pSheet->pSprite->GetSize();
    const float fAlphaWas = pSheet->pSprite->GetColor().a;
    pSheet->RenderSizeAlpha(nCell, x, y, nWidth, nHeight, fAlpha);
    pSheet->pSprite->SetSize(kSize.x, kSize.y);
    pSheet->pSprite->SetAlpha(fAlphaWas);

    sIcon_Sheet* pGrade = GetSheet(SHEET_GRADE);
    if (pGrade == nullptr)
        return;
    const CsPoint kGradeSize = pGrade->pSprite->GetSize();
    const float fGradeAlphaWas = pGrade->pSprite->GetColor().a;
    // The same rule as in RenderGradeFrame applies: grade 0 becomes index -1 and draws no frame.
    pGrade->RenderSizeAlpha(pRecord->GetGrade() - 1, x, y, nWidth, nHeight, fAlpha);
    pGrade->pSprite->SetSize(kGradeSize.x, kGradeSize.y);
    pGrade->pSprite->SetAlpha(fGradeAlphaWas);
}

void cIcon::RenderItemById(uint32_t nItemId, int x, int y, int nCount)
{
    int nCell = 0;
    const CsItemMng::sINFO* pRecord = nullptr;
    sIcon_Sheet* pSheet = FindItemIcon(nItemId, nullptr, nCell, pRecord);
    if (pSheet == nullptr)
        return;
    pSheet->Render(nCell, x, y);
    RenderGradeFrame(*pRecord, x, y);
    pSheet->RenderCount(nCount, x, y);
}

// --- partner slots ---

void cIcon::RenderPartnerSlot(int nId, int x, int y)
{
    // The summoned mercenary's own portrait belongs to the mercenary slot window; until one is known the
    // slot shows the generic portrait cell.
    if (IsPartnerSlot(nId) &&
        !UI::GetInterfaceHost().RenderMercenaryPortrait(nId - PARTNER_SLOT_FIRST, x, y, kSheetCell, kSheetCell))
        if (sIcon_Sheet* pSheet = GetSheet(SHEET_SKILL))
            pSheet->Render(kPortraitCell, x, y);
    // Drawn last to lie over the portrait, and also for an id outside the partner range, where it
    // is the only thing drawn.
    if (m_pFaceFrame)
        m_pFaceFrame->RenderAt(x, y);
}

void cIcon::RenderPartnerSlotCursor(int nId, int x, int y)
{
    // The call both draws the portrait and reports whether it could; the generic cell is used only
    // when it answers false. The range test comes first, so the host receives a slot index counted
    // from 0.
    if (IsPartnerSlot(nId) && !UI::GetInterfaceHost().RenderMercenaryPortrait(nId - PARTNER_SLOT_FIRST, x, y,
                                                                                    kCursorFrame, kCursorFrame)) {
        if (sIcon_Sheet* pSheet = GetSheet(SHEET_SKILL)) {
            pSheet->RenderSize(kPortraitCell, x, y, kCursorFrame, kCursorFrame);
            // The cursor draws restore the fixed sheet size instead of saving the old one, so the
            // sheet must normally be kept at kSheetCell.
            pSheet->pSprite->SetSize(kSheetCell, kSheetCell);
        }
    }
    if (m_pFaceFrame) {
        m_pFaceFrame->RenderSize(x, y, kCursorFrame, kCursorFrame);
        m_pFaceFrame->SetSize(kSheetCell, kSheetCell);
    }
}

// --- cursor pictures ---

void cIcon::RenderCursorFrame(int x, int y)
{
    if (cSprite* pFrame = GetStateSprite(STATE_CURSOR_FRAME))
        pFrame->RenderAt(x, y);
}

// The picture is drawn at 25 pixels, one pixel in from the corner, so a 27 pixel frame leaves a
// one pixel border on each side (1 + 25 + 1). The frame follows the picture to lie on top, and
// appears even without a sheet.
void cIcon::RenderCursorCell(sIcon_Sheet* pSheet, int nCell, int x, int y)
{
    if (pSheet != nullptr)
        pSheet->RenderSize(nCell, x + 1, y + 1, kCursorCell, kCursorCell);
    RenderCursorFrame(x, y);
    if (pSheet != nullptr)
        pSheet->pSprite->SetSize(kSheetCell, kSheetCell);
}

// The held item shows neither count nor grade frame. An unknown item or a missing sheet draws
// nothing at all, not even the cursor frame.
void cIcon::RenderItemCursor(const cItemData* pItem, int x, int y)
{
    if (pItem == nullptr)
        return;
    int nCell = 0;
    const CsItemMng::sINFO* pRecord = nullptr;
    sIcon_Sheet* pSheet = FindItemIcon(pItem->GetId(), pItem, nCell, pRecord);
    if (pSheet != nullptr)
        RenderCursorCell(pSheet, nCell, x, y);
}

// Takes the sheet straight from the number, without the flagged item switch or the skill ranges:
// 3007 is cell 7 of sheet 3.
void cIcon::RenderIconNumberCursor(int nNumber, int x, int y)
{
    if (sIcon_Sheet* pSheet = GetSheet(nNumber / 1000))
        RenderCursorCell(pSheet, nNumber % 1000, x, y);
}

void cIcon::RenderSkill(const CsSkillMng::sINFO* pSkill, int x, int y)
{
    if (pSkill == nullptr)
        return;
    const int nNumber = pSkill->GetIconNumber();
    // Partner numbers must be caught first: they stand for a slot, and splitting them would pick
    // an unrelated skill cell.
    if (IsPartnerSlot(nNumber)) {
        RenderPartnerSlot(nNumber, x, y);
        return;
    }
    // The size is given explicitly, so the icon does not depend on what an earlier draw left on
    // the sprite.
    if (sIcon_Sheet* pSheet = GetSheet(GetSkillSheet(nNumber)))
        pSheet->RenderSize(nNumber % 1000, x, y, kSheetCell, kSheetCell);
}

void cIcon::RenderSkillCursor(const CsSkillMng::sINFO* pSkill, int x, int y)
{
    if (pSkill != nullptr)
        RenderSkillIconCursor(pSkill->GetIconNumber(), x, y);
}

void cIcon::RenderSkillIconCursor(int nNumber, int x, int y)
{
    // The partner path does not go through RenderCursorCell, so it has to add the cursor frame
    // itself.
    if (IsPartnerSlot(nNumber)) {
        RenderPartnerSlotCursor(nNumber, x, y);
        RenderCursorFrame(x, y);
        return;
    }
    if (sIcon_Sheet* pSheet = GetSheet(GetSkillSheet(nNumber)))
        RenderCursorCell(pSheet, nNumber % 1000, x, y);
}
