// The seal master window's cards: building them from the model, the count, favourite and grade updates,
// the name cut, filtering, sorting, the favourite mark and the seal menu.
#include "client/windows/character/cZavoViruzi.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/PlacedLineSprite.h"
#include "client/windows/common/cPopUpWindow.h"

#include "base/StringFormat.h"

#include <string>

namespace {

constexpr int kGridX = 248;
constexpr int kGridY = 94;
constexpr int kGridWidth = 520;
constexpr int kGridHeight = 336;
constexpr int kGridGap = 16;
constexpr int kCellHeight = 152;
constexpr int kCardHeight = 128;
constexpr int kGridScrollHeight = 362;
constexpr int kScrollStyle = 4;
constexpr int kScrollWidth = 16;
constexpr int kNameSize = 11;
constexpr int kCardCentre = 43;
constexpr int kEllipsisExtra = 12;
constexpr int kMenuMinWidth = 40;
constexpr float kDimmed = 0.2f;
constexpr float kDimmedCount = 0.5f;

// The width of a text at the name's point size, with the engine's first font.
int NameWidth(const std::wstring& strText)
{
    // The size must match the one AddCard gives the name, or the cut and the centring would be
    // worked out for another text width.
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kNameSize, 1.0f, 1.0f, 1.0f);
    kInfo.SetText(strText);
    return kInfo.GetTextWidth();
}

// A sprite element placed by its offset alone (no width in the line), owned by the line.
cString::sSPRITE* AddPlacedSprite(cString& kLine, int x, int y, int nWidth, int nHeight, const std::string& strTexture,
                                  float fColour)
{
    return AddPlacedLineSprite(kLine, x, y, nWidth, nHeight, strTexture.c_str(), fColour);
}

cButton* AddPlacedButton(cString& kLine, int nData, const char* pcTexture)
{
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, 32, 30, pcTexture, false);
    pButton->SetTexToken(0, 30);
    // The width of 0 keeps the button from pushing later elements along the line. Both favourite
    // buttons get this same place, so only one of them may be visible at a time.
    kLine.AddButton(pButton, nData, -5, 17, 32, 30)->m_nWidth = 0;
    return pButton;
}

const cZavoViruzi::sSealGridData* GridData(const cGridListBoxItem* pItem)
{
    // Gives null for a missing item, missing user data or user data of another type, so callers
    // test only the result.
    return pItem != nullptr ? dynamic_cast<const cZavoViruzi::sSealGridData*>(pItem->GetUserData()) : nullptr;
}

} // namespace

// Returns the name to show and, in nWidth, the width AddCard centres it by. A name below
// kNameCutWidth comes back whole with its measured width; a longer one is measured character by
// character until the sum passes kNameCutSum.
std::wstring cZavoViruzi::CutName(const std::wstring& strName, int& nWidth)
{
    nWidth = NameWidth(strName);
    if (nWidth < kNameCutWidth)
        return strName;
    int nSum = 0;
    for (size_t i = 0; i < strName.size(); ++i) {
        nSum += NameWidth(strName.substr(i, 1));
        if (nSum <= kNameCutSum)
            continue;
        // From the character before the one that passed the width on, "..." stands for the rest; the
        // centring width leaves out the second full stop and adds the dots' own room.
        std::wstring strCut = strName.substr(0, i > 0 ? i - 1 : 0) + L"...";
        // If the sum passes the limit at index 9, the first 8 characters are kept before the dots.
        // With a sum of 90 and a full stop 4 wide, the width becomes 90 - 4 + 12 = 98.
        nWidth = nSum - NameWidth(L".") + kEllipsisExtra;
        return strCut;
    }
    // Reached when the whole text is too wide but its single characters never add up past the cut
    // sum; the name then stays whole.
    return strName;
}

// Makes the grid and its scroll bar, then one card per registered seal in rising id order, and
// attaches the handlers last. The cards start from the counts and favourites the model holds at
// that moment.
void cZavoViruzi::BuildCards()
{
    m_pGrid = new cSealGrid;
    m_pGrid->Init(GetRoot(), kGridX, kGridY, kGridWidth, kGridHeight, kGridGap, kGridGap, kCardWidth, kCellHeight, 0,
                  cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    auto* pBar = new cScrollBar;
    // The bar stands at the grid's right edge, x = 520 - 16 = 504. It takes the number of visible
    // lines from the grid, so the grid's Init must come first.
    pBar->Init(kScrollStyle, m_pGrid, kGridWidth - kScrollWidth, 0, kScrollWidth, kGridScrollHeight, kScrollWidth,
               kScrollWidth, 0, 0, kGridWidth, kGridHeight, m_pGrid->GetVisibleLines(), false);
    m_pGrid->AddScrollBar(pBar);
    AddChildControl(m_pGrid);
    // The cells hold raw pointers into the cards of a grid, so those of an earlier grid must not
    // outlive the change to this one.
    m_mapCell.clear();
    if (m_kContents != nullptr) {
        // A copy: building must not walk the model's own map.
        const cZavoViruziContents::SealMap kSeals = m_kContents->GetSeals();
        int nIndex = 0;
        for (const auto& [nSealID, kSeal] : kSeals)
            AddCard(nIndex++, kSeal);
    }
    // The handlers cast their argument unchecked: OnFavoriteClick takes a line element, the other
    // two a grid item. Each must stay with an event that sends that type.
    m_pGrid->AddEvent(cGridListBox::EVENT_BUTTON, this, &cZavoViruzi::OnFavoriteClick);
    m_pGrid->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &cZavoViruzi::OnCardRightClick);
    m_pGrid->AddEvent(cGridListBox::EVENT_SELECT_TRY, this, &cZavoViruzi::OnCardClick);
}

// Builds one card as a line of placed elements. Their order matters: OnFavoriteClick recognises
// the two buttons by element index, so anything inserted before them means changing
// CARD_FAVORITE_ON and CARD_FAVORITE_OFF too. The contents pointer is used untested, which
// BuildCards makes sure of.
void cZavoViruzi::AddCard(int nIndex, const cZavoViruziContents::sSealInfo& kSeal)
{
    auto* pLine = new cString;
    int nNameWidth = 0;
    const std::wstring strName = CutName(kSeal.strName, nNameWidth);
    const std::array<float, 3> afColour = m_kContents->GetSealNameColour(kSeal.nSealID);
    cText::sTEXTINFO kName;
    kName.InitDefaultFont(kNameSize, afColour[0], afColour[1], afColour[2]);
    kName.SetText(strName);
    // A name 60 wide starts at 43 - 30 = 13, which centres it on the card.
    pLine->AddText(&kName, kCardCentre - nNameWidth / 2, 0)->m_nWidth = 0;

    sCell kCell;
    kCell.pPlate =
        AddPlacedSprite(*pLine, 0, 22, kCardWidth, kCardHeight, m_kContents->GetPlateTexturePath(kSeal.nSealID), 1.0f);
    kCell.pPicture = AddPlacedSprite(*pLine, 2, 26, 84, 106, m_kContents->GetCreaturePicturePath(kSeal.nSealID), 1.0f);
    kCell.pFavoriteOn = AddPlacedButton(*pLine, nIndex, "ZavoViruzi\\Zavoviruzi_favorite_on.dds");
    kCell.pFavoriteOff = AddPlacedButton(*pLine, nIndex, "ZavoViruzi\\Zavoviruzi_favorite_off.dds");
    AddPlacedSprite(*pLine, 0, 132, kCardWidth, 14, "ZavoViruzi\\zavoviruzi_belt_s.dds", 0.98f);
    cText::sTEXTINFO kCount;
    kCount.InitDefaultFont(kNameSize, 1.0f, 1.0f, 1.0f);
    // The text aligns itself around x = 43, so UpdateCount can change the number of digits without
    // placing it again.
    kCount.uAlign = cText::ALIGN_CENTER;
    kCount.SetText(L"0");
    kCell.pCount = pLine->AddText(&kCount, kCardCentre, 132);
    kCell.pCount->m_nWidth = 0;

    auto* pItem = new cGridListBoxItem(nIndex, kCardWidth, kCardHeight);
    pItem->SetItem(pLine);
    // Filtering, sorting and the click handlers read this copy instead of the model, so the update
    // methods have to write to it as well as to the visible elements.
    auto* pData = new sSealGridData;
    pData->nSealID = kSeal.nSealID;
    pData->nModelID = kSeal.nModelID;
    pData->nGrade = kSeal.nGrade;
    pData->nCardID = kSeal.nCardID;
    pData->nStatKind = kSeal.nStatKind;
    pItem->SetUserData(pData);
    kCell.pItem = pItem;
    // The two updates below find the card through this map and its user data, so both must be set
    // first. They also fill the favourite and count fields left out above.
    m_mapCell[kSeal.nSealID] = kCell;
    UpdateFavorite(kSeal.nSealID, kSeal.bFavorite != 0);
    UpdateCount(kSeal.nSealID, kSeal.nCount);
    m_pGrid->AddItem(pItem);
}

// Changes the number, the copied count and the brightness, and ignores a seal without a card. It
// neither filters nor sorts; the visible totals follow at the next ApplyFilter.
void cZavoViruzi::UpdateCount(int32_t nSealID, int32_t nCount)
{
    const auto it = m_mapCell.find(nSealID);
    if (it == m_mapCell.end())
        return;
    sCell& kCell = it->second;
    kCell.pCount->SetText(FormatNumberGrouped(nCount).c_str());
    if (auto* pData = dynamic_cast<sSealGridData*>(kCell.pItem->GetUserData()))
        pData->nCount = nCount;
    const float fSprite = nCount != 0 ? 1.0f : kDimmed;
    const float fText = nCount != 0 ? 1.0f : kDimmedCount;
    kCell.pPlate->SetColor(fSprite, fSprite, fSprite);
    kCell.pPicture->SetColor(fSprite, fSprite, fSprite);
    kCell.pCount->SetColor(fText, fText, fText);
}

void cZavoViruzi::UpdateFavorite(int32_t nSealID, bool bFavorite)
{
    const auto it = m_mapCell.find(nSealID);
    if (it == m_mapCell.end())
        return;
    sCell& kCell = it->second;
    // Exactly one of the two overlapping buttons is left showing, and which one it is decides the
    // request a click sends.
    kCell.pFavoriteOn->SetVisible(bFavorite);
    kCell.pFavoriteOff->SetVisible(!bFavorite);
    if (auto* pData = dynamic_cast<sSealGridData*>(kCell.pItem->GetUserData()))
        pData->bFavorite = bFavorite ? 1 : 0;
}

// The caller supplies the plate's path for the new grade. Only the texture is swapped; the dimming
// set by UpdateCount is a separate matter.
void cZavoViruzi::UpdateGrade(int32_t nSealID, int32_t nGrade, const std::string& strPlate)
{
    const auto it = m_mapCell.find(nSealID);
    if (it == m_mapCell.end())
        return;
    sCell& kCell = it->second;
    if (auto* pData = dynamic_cast<sSealGridData*>(kCell.pItem->GetUserData()))
        pData->nGrade = nGrade;
    if (kCell.pPlate->m_pControl != nullptr)
        kCell.pPlate->m_pControl->ChangeTexture(strPlate.c_str());
}

// --- filtering and sorting ---

void cZavoViruzi::ApplyFilter()
{
    m_nVisible = 0;
    m_nVisibleOwned = 0;
    if (m_pGrid == nullptr)
        return;
    for (cGridListBoxItem* pItem : m_pGrid->GetItemList()) {
        const sSealGridData* pData = GridData(pItem);
        if (pData == nullptr)
            continue;
        // A card passes the map test when all maps are chosen, when it is listed under the chosen
        // map, or when favourites are asked for and it is one.
        const bool bMap =
            m_bAll != 0 ||
            (m_kContents != nullptr && m_kContents->IsSealInGroupMap(m_nChosenGroup, m_nChosenMap, pData->nSealID)) ||
            (m_bFavorite != 0 && pData->bFavorite != 0);
        // Each stat choice covers a pair of kinds: choice 3 accepts kinds 5 and 6. Choice 0
        // accepts every kind.
        const bool bStat = m_nStatFilter == 0 || pData->nStatKind == 2 * m_nStatFilter - 1 ||
                           pData->nStatKind == 2 * m_nStatFilter;
        // The owned tab shows every owned card, whatever the map and stat choices.
        const bool bShown = m_bOwned != 0 ? pData->nCount > 0 : bMap && bStat;
        pItem->m_bEnable = bShown;
        if (bShown) {
            ++m_nVisible;
            if (pData->nCount > 0)
                ++m_nVisibleOwned;
        }
    }
    RefreshCountText();
    // Comes after the loop because it works on the enable flags set there.
    m_pGrid->SortEnableItem();
}

void cZavoViruzi::SortBySealID()
{
    if (m_pGrid != nullptr)
        m_pGrid->StableSort([](const cGridListBoxItem* a, const cGridListBoxItem* b) {
            const sSealGridData* pA = GridData(a);
            const sSealGridData* pB = GridData(b);
            return pA != nullptr && pB != nullptr && pA->nSealID < pB->nSealID;
        });
}

// Highest count first. The sort is stable, so equal counts keep their earlier order: after
// SortBySealID, seals 1, 2 and 3 with counts 5, 0 and 5 come out as 1, 3, 2.
void cZavoViruzi::SortByCount()
{
    if (m_pGrid != nullptr)
        m_pGrid->StableSort([](const cGridListBoxItem* a, const cGridListBoxItem* b) {
            const sSealGridData* pA = GridData(a);
            const sSealGridData* pB = GridData(b);
            return pA != nullptr && pB != nullptr && pA->nCount > pB->nCount;
        });
}

// --- the favourite mark and the seal menu ---

void cZavoViruzi::OnFavoriteClick(UI::UIEventMng*, void* pArgument)
{
    const auto* pElement = static_cast<const cString::sELEMENT*>(pArgument);
    if (pElement == nullptr || m_pGrid == nullptr)
        return;
    // The event names only the clicked element, so each card's line is asked whether it holds it.
    // A negative index means it belongs to another card.
    for (cGridListBoxItem* pItem : m_pGrid->GetItemList()) {
        cString* pLine = pItem->GetItem();
        const int nIndex = pLine != nullptr ? pLine->GetElementIndex(pElement) : -1;
        if (nIndex < 0)
            continue;
        const sSealGridData* pData = GridData(pItem);
        if (pData == nullptr || net::g_pGame == nullptr)
            return;
        // The card changes when the server's answer comes back (event 228).
        if (nIndex == CARD_FAVORITE_ON)
            net::g_pGame->SendCard_1334(static_cast<uint16_t>(pData->nCardID), 0);
        else if (nIndex == CARD_FAVORITE_OFF)
            net::g_pGame->SendCard_1334(static_cast<uint16_t>(pData->nCardID), 1);
        return;
    }
}

void cZavoViruzi::OnCardRightClick(UI::UIEventMng*, void* pArgument)
{
    const sSealGridData* pData = GridData(static_cast<const cGridListBoxItem*>(pArgument));
    if (pData == nullptr || pData->nCount <= 0 || m_kContents == nullptr || g_pPopUpWindow == nullptr ||
        g_pCursor == nullptr)
        return;
    // The popup is given only its kind and state, not the seal, so the choice has to be stored in
    // the model before the menu opens.
    m_kContents->SetSelectedSeal(pData->nSealID);
    const int32_t nLeader = m_kContents->GetLeaderCardID();
    // 0 release this leader, 1 set a first leader, 2 change the leader.
    const int nState = nLeader == pData->nCardID ? 0 : (nLeader <= 0 ? 1 : 2);
    const CsPoint kCursor = g_pCursor->GetPos();
    g_pPopUpWindow->SetPopup(kCursor.x, kCursor.y, kMenuMinWidth, 0, cPopUpWindow::KIND_SEAL, nState, 0);
}
