/*
 * Builds the text lines over a character (name, title, achievement, guild and mark) and hangs
 * icons on them. Each line is a cText3D the label owns, created when first needed and reused
 * afterwards. Icons are images attached to the name and mark texts, so they are cleared and
 * attached again whenever an achievement, a mark or a monster type changes. Init sets the owner
 * first, because new texts take their colour from it, and Delete frees the texts before Reset
 * forgets them.
 */
#include "client/world/characters/cCharLabel.h"

#include "client/object/CsC_AvObject.h"
#include "client/table/CsAchieveMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/ui/cIcon.h"
#include "client/ui/cText3D.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

#include <cwchar>

namespace {

// Copies at most nSize - 1 characters and terminates; null copies an empty string.
void CopyBounded(wchar_t* pDest, int nSize, const wchar_t* pSource)
{
    pDest[0] = L'\0';
    if (pSource == nullptr)
        return;
    // wcsncpy writes no terminator when the source fills the whole count, so the last place is
    // closed by hand.
    std::wcsncpy(pDest, pSource, static_cast<size_t>(nSize - 1));
    pDest[nSize - 1] = L'\0';
}

constexpr float kSheetStep = 1.0f / 16.0f;
constexpr float kMarkStep = 0.2f;  // the 5 x 5 mark atlas
constexpr int kMarkColumns = 5;

} // namespace

cCharLabel::cCharLabel() = default;

cCharLabel* cCharLabel::Of(CsC_AvObject* pObject)
{
    return pObject != nullptr ? GetCharacters().GetLabel(pObject) : nullptr;
}

cCharLabel::~cCharLabel()
{
    Delete();
}

// --- life ---

void cCharLabel::Reset()
{
    // Only forgets the pointers. Calling this while texts exist would leak them, which is why
    // Delete frees them first.
    m_pOwner = nullptr;
    m_pNameText = m_pTitleText = m_pAchieveText = m_pGuildText = m_pMarkText = nullptr;
    m_szName[0] = m_szTitle[0] = m_szGuildName[0] = L'\0';
    m_uFlags = 0;
    m_nAchieveID = m_nMonsterType = m_nGuildID = m_nMarkKind = 0;
}

void cCharLabel::Init(CsC_AvObject* pOwner, const wchar_t* pName)
{
    // Set before the name, because SetName colours a new text through OwnerColor, which falls back
    // to the default colour without an owner.
    m_pOwner = pOwner;
    if (pName != nullptr)
        SetName(pName);
}

void cCharLabel::Delete()
{
    DeleteText(m_pNameText);
    DeleteText(m_pTitleText);
    DeleteText(m_pAchieveText);
    DeleteText(m_pGuildText);
    DeleteText(m_pMarkText);
    Reset();
}

// --- text helpers ---

NiColor cCharLabel::OwnerColor() const
{
    return m_pOwner != nullptr ? m_pOwner->GetNameColor() : kDefaultNameColor;
}

// Null when the text cannot be initialised. The caller's line then stays null, and a later call
// tries to build it again.
cText3D* cCharLabel::BuildText(int nFontSize, const NiColor& kColor, const wchar_t* pText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nFontSize, kColor.r, kColor.g, kColor.b);
    kInfo.SetText(pText);
    auto* pNew = new cText3D;
    if (pNew->Init(kInfo))
        return pNew;
    delete pNew;
    return nullptr;
}

// The pointer is taken by reference so that a new text lands in the label's own member. The font
// size counts only when the text is built; a reused text changes just its colour and string.
void cCharLabel::ShowText(cText3D*& pText, int nFontSize, const NiColor& kColor, const wchar_t* pString)
{
    if (pText == nullptr) {
        pText = BuildText(nFontSize, kColor, pString);
        return;
    }
    pText->SetColor(kColor.r, kColor.g, kColor.b);
    pText->SetText3D(pString);
}

void cCharLabel::DeleteText(cText3D*& pText)
{
    delete pText;
    pText = nullptr;
}

void cCharLabel::AttachSheetIcon(cText3D* pText, int32_t nSheet, int32_t nRow, int32_t nColumn, float fX, float fY)
{
    if (pText == nullptr || g_pIcon == nullptr)
        return;
    NiTexturePtr spSheet = g_pIcon->GetSheetTexture(nSheet);
    if (spSheet == nullptr)
        return;
    // The sheet is a grid of 16 x 16 cells in texture coordinates: row 2, column 3 spans 0.1875 to
    // 0.25 across and 0.125 to 0.1875 down.
    const float fLeft = static_cast<float>(nColumn) * kSheetStep;
    const float fTop = static_cast<float>(nRow) * kSheetStep;
    pText->AddImageUV(spSheet, fX, fY, fLeft, fLeft + kSheetStep, fTop, fTop + kSheetStep, kIconSize * 0.5f,
                      kIconSize * 0.5f);
}

// --- lines ---

void cCharLabel::SetName(const wchar_t* pName)
{
    m_uFlags |= FLAG_NAME;
    CopyBounded(m_szName, kNameLength, pName);
    if (m_szName[0] == L'\0') {
        DeleteText(m_pNameText);
        return;
    }
    // An existing text takes only the new string and keeps its colour; the owner's colour is read
    // when the text is built.
    if (m_pNameText != nullptr) {
        m_pNameText->SetText3D(m_szName);
        return;
    }
    m_pNameText = BuildText(kLargeFontSize, OwnerColor(), m_szName);
}

void cCharLabel::SetTitle(const wchar_t* pTitle)
{
    if (pTitle == nullptr)
        return;
    m_uFlags |= FLAG_TITLE;
    CopyBounded(m_szTitle, kNameLength, pTitle);
    if (m_szTitle[0] == L'\0')
        return;
    if (m_pTitleText != nullptr) {
        m_pTitleText->SetText3D(m_szTitle);
        return;
    }
    m_pTitleText = BuildText(kLargeFontSize, OwnerColor(), m_szTitle);
}

int cCharLabel::SetGuildName(const wchar_t* pGuildName)
{
    // An empty name changes nothing and answers 0, so the guild shown before stays; ClearGuildName
    // is the way to take it off.
    if (pGuildName == nullptr || pGuildName[0] == L'\0')
        return 0;
    m_uFlags |= FLAG_GUILD;
    wchar_t szGuild[kGuildLength];
    CopyBounded(szGuild, kGuildLength, pGuildName);  // the source may be our own field
    std::wmemcpy(m_szGuildName, szGuild, kGuildLength);
    // Holds the longest name, kGuildLength - 1 characters, with the two brackets and the
    // terminator.
    wchar_t szShown[kGuildLength + 3];
    std::swprintf(szShown, kGuildLength + 3, L"<%ls>", m_szGuildName);
    if (m_pGuildText != nullptr)
        m_pGuildText->SetText3D(szShown);
    else
        m_pGuildText = BuildText(kSmallFontSize, kGuildColor, szShown);
    return 1;
}

void cCharLabel::ClearGuildName()
{
    DeleteText(m_pGuildText);
    m_szGuildName[0] = L'\0';
}

void cCharLabel::SetAchievement(int32_t nAchieveID)
{
    // Kept even when no record is found, because RefreshNameIcon and SetAway look the achievement
    // up again from this id.
    m_nAchieveID = nAchieveID;
    const CsAchieveMng::sINFO* pInfo =
        (nAchieveID != 0 && g_pAchieveMng != nullptr) ? g_pAchieveMng->FindAchieve(static_cast<uint32_t>(nAchieveID))
                                                      : nullptr;
    if (pInfo != nullptr) {
        m_uFlags |= FLAG_ACHIEVEMENT;
        wchar_t szTitle[kNameLength];
        CopyBounded(szTitle, kNameLength, pInfo->szName);
        ShowText(m_pAchieveText, kSmallFontSize, OwnerColor(), szTitle);
    } else {
        DeleteText(m_pAchieveText);
        m_uFlags &= ~static_cast<uint32_t>(FLAG_ACHIEVEMENT);
    }
    RefreshNameIcon();
}

// The away text borrows the achievement line and leaves m_nAchieveID untouched. Coming back can
// therefore restore the achievement from the id, or remove the line when the id is 0.
void cCharLabel::SetAway(bool bAway)
{
    if (!bAway) {
        m_uFlags &= ~static_cast<uint32_t>(FLAG_AWAY);
        SetAchievement(m_nAchieveID);
        return;
    }
    m_uFlags |= FLAG_ACHIEVEMENT | FLAG_AWAY;
    ShowText(m_pAchieveText, kSmallFontSize, kAwayColor, kAwayText);
    SetMark(m_nMarkKind);
}

// An existing text is kept and loses only its images, so new icons do not pile up on old ones. A
// missing text is built if there is a name to show.
void cCharLabel::RebuildNameText()
{
    if (m_pNameText != nullptr)
        m_pNameText->DeleteImages();
    else if (m_szName[0] != L'\0')
        m_pNameText = BuildText(kLargeFontSize, OwnerColor(), m_szName);
}

// Shares the name text with SetMonsterIcons, and both clear its images first, so whichever ran
// last decides the icons beside the name. The title icon sits at the first monster icon's place.
void cCharLabel::RefreshNameIcon()
{
    RebuildNameText();
    const CsAchieveMng::sINFO* pInfo =
        (m_nAchieveID != 0 && g_pAchieveMng != nullptr)
            ? g_pAchieveMng->FindAchieve(static_cast<uint32_t>(m_nAchieveID))
            : nullptr;
    int32_t nSheet = 0, nRow = 0, nColumn = 0;
    if (pInfo != nullptr && CsAchieveMng::GetTitleIconCell(pInfo->nTitleIcon, nSheet, nRow, nColumn))
        AttachSheetIcon(m_pNameText, nSheet, nRow, nColumn, kMonsterIconOffsets[0][0], kMonsterIconOffsets[0][1]);
    SetMark(m_nMarkKind);
}

void cCharLabel::SetMark(int32_t nKind)
{
    // Other kinds are ignored and leave the present mark alone. RefreshNameIcon and SetAway rely
    // on this when they pass the stored kind, which is 0 until a mark is set.
    if (nKind != 1 && nKind != 2)
        return;
    m_nMarkKind = nKind;
    // The text is a single blank that serves only to carry the mark image.
    if (m_pMarkText == nullptr)
        m_pMarkText = BuildText(kSmallFontSize, OwnerColor(), L" ");
    if (m_pMarkText == nullptr)
        return;
    m_pMarkText->DeleteImages();
    NiTexture* pAtlas = g_pDataMng != nullptr ? g_pDataMng->GetShared().spTeamIcon : nullptr;
    if (pAtlas == nullptr)
        return;
    // Kinds count from 1 and atlas cells from 0: kind 1 takes 0 to 0.2 across and kind 2 takes 0.2
    // to 0.4, both in the top row.
    const float fLeft = static_cast<float>((nKind - 1) % kMarkColumns) * kMarkStep;
    const float fTop = static_cast<float>((nKind - 1) / kMarkColumns) * kMarkStep;
    m_pMarkText->AddImageUV(pAtlas, 0.0f, 0.0f, fLeft, fLeft + kMarkStep, fTop, fTop + kMarkStep, kIconSize * 0.5f,
                            kIconSize * 0.5f);
}

void cCharLabel::SetMonsterIcons(int32_t nMonsterType)
{
    m_nMonsterType = nMonsterType;
    // Runs before the early returns, so type 0 or an unknown monster still clears the old icons.
    RebuildNameText();
    if (nMonsterType == 0 || g_pMonsterMng == nullptr)
        return;
    const CsMonsterMng::sINFO* pInfo = g_pMonsterMng->FindMonster(nMonsterType);
    if (pInfo == nullptr)
        return;
    for (int i = 0; i < 6; ++i) {
        int32_t nSheet = 0, nRow = 0, nColumn = 0;
        // The offset follows the mark's index, so a mark without an icon cell leaves its place
        // empty and the others do not move up.
        if (CsAchieveMng::GetTitleIconCell(pInfo->aMark[i], nSheet, nRow, nColumn))
            AttachSheetIcon(m_pNameText, nSheet, nRow, nColumn, kMonsterIconOffsets[i][0], kMonsterIconOffsets[i][1]);
    }
}
