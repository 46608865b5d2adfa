// The encyclopedia window's family rows: background by slot count, the forms' icons, the name button and
// the best-progress stars; and the parts the deck rows are made of too. Every element keeps no width of
// its own, so its offset is its place in the row.
#include "client/windows/character/cEncyclopedia.h"
#include "client/windows/common/PlacedLineSprite.h"

#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <cstdio>
#include <iterator>

namespace {

// Fills the list control with one line per entry of m_mapShown. BuildPelkoRows drives the pass: it
// makes a cString, lets the helpers append background, form icons, name button and stars to it in
// that order, then hands the finished line to m_pList through AddRow. m_kRowButtons holds plain
// pointers to buttons inside those lines, so it is emptied together with the list. The height of
// each row is collected along the way and given to SetScrollRange after the last one.
constexpr int kBackWidth = 272;
constexpr int kSmallHeight = 59;
constexpr int kLargeHeight = 118;
constexpr int kIconSize = 32;
constexpr int kButtonStyle = 29;
constexpr int kButtonWidth = 181;
constexpr int kButtonHeight = 21;
constexpr int kStarHeight = 14;

} // namespace

// nForms picks the size and bComplete the look: 5 forms take S, 6 to 10 take L, 11 take XL. The
// limits have to stay equal to those in HeightUnitsOf, or picture and scroll height disagree.
void cEncyclopedia::AddRowBackground(cString& kLine, int nForms, bool bComplete)
{
    const char* pcTexture = nullptr;
    if (nForms < 6)
        pcTexture = bComplete ? "Encyclopedia\\Encyclopedia_PelkoBG_S.tga"
                              : "Encyclopedia\\Encyclopedia_PelkoBG_S_Close.tga";
    else if (nForms <= 10)
        pcTexture = bComplete ? "Encyclopedia\\Encyclopedia_PelkoBG_L.tga"
                              : "Encyclopedia\\Encyclopedia_PelkoBG_L_Close.tga";
    else
        pcTexture = bComplete ? "Encyclopedia\\Encyclopedia_PelkoBG_XL.tga"
                              : "Encyclopedia\\Encyclopedia_PelkoBG_XL_Close.tga";
    AddRowSprite(kLine, 10, 29, kBackWidth, nForms < 6 ? kSmallHeight : kLargeHeight, pcTexture);
}

int cEncyclopedia::HeightUnitsOf(int nForms) { return nForms <= 5 ? 1 : nForms <= 10 ? 2 : 3; }

cString::sSPRITE* cEncyclopedia::AddRowSprite(cString& kLine, int x, int y, int nWidth, int nHeight,
                                              const char* pcTexture)
{
    return AddPlacedLineSprite(kLine, x, y, nWidth, nHeight, pcTexture);
}

// x and y are the slot's own place; the offsets move it onto the row background, so slot (0, 0)
// puts its frame at (10, 29), the background's corner, and its icon 6 pixels further in at (16,
// 35). The frame is returned, not the icon.
cString::sSPRITE* cEncyclopedia::AddFormIcon(cString& kLine, int x, int y, const std::string& strIcon, int nCell)
{
    cString::sSPRITE* pFrame =
        AddRowSprite(kLine, x + 10, y + 29, kIconFrameSize, kIconFrameSize, "PelkoStatus\\Evol\\IconBG.tga");
    auto* pIcon = new cImage;
    pIcon->Init(nullptr, 0, 0, kIconSize, kIconSize, strIcon.c_str(), false, 1.0f, 1.0f, 1.0f);
    pIcon->SetTexToken(kIconSize, 0);
    cString::sIMAGE* pImage = kLine.InsertImage(pIcon, nCell, x + 16, y + 35);
    pImage->SetDeleteControl(1);
    pImage->m_nWidth = 0;
    return pFrame;
}

cButton* cEncyclopedia::AddNameButton(cString& kLine, int32_t nID, const std::wstring& strName, bool bEnable)
{
    auto* pButton = new cButton;
    pButton->InitTypeString(nullptr, 0, 0, kButtonWidth, kButtonHeight, kButtonStyle, strName.c_str(), false);
    pButton->SetEnable(bEnable);
    pButton->SetUserData(new sPELKO_ID(nID, 0));
    // The button is added at its real size, then its width in the line is zeroed so that the stars
    // added afterwards are still placed from the row's start.
    kLine.AddButton(pButton, nID, 100, 10, kButtonWidth, kButtonHeight)->m_nWidth = 0;
    m_kRowButtons.push_back(pButton);
    return pButton;
}

// The item gets its own sPELKO_ID, separate from the one the name button carries. Family rows pass
// 0 as nRow.
void cEncyclopedia::AddRow(cString* pLine, int32_t nID, int32_t nRow)
{
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    pItem->SetUserData(new sPELKO_ID(nID, nRow));
    m_pList->AddItemNoResize(pItem, 0);
}

void cEncyclopedia::BuildPelkoRows()
{
    if (m_pList == nullptr)
        return;
    m_pList->RemoveAllItem();
    m_kRowButtons.clear();
    m_kMemberIcons.clear();
    std::vector<int> kUnits;
    for (const auto& [nRank, kEntry] : m_mapShown) {
        auto* pLine = new cString;
        const int nSlots = kEntry.nSlotCount;
        AddRowBackground(*pLine, nSlots, kEntry.bComplete != 0);

        for (int j = 0; j < sBOOK_INFO::kSlotCount; ++j) {
            const sBOOK_SLOT& kSlot = kEntry.aSlot[static_cast<size_t>(j)];
            if (!kSlot.Exists())
                continue;
            int y = kSlot.nIconTop;
            // Rows of two lines: the slots numbered below 6 move down, the others up.
            if (nSlots > 5)
                y += j < 6 ? 4 : -3;
            AddFormIcon(*pLine, kSlot.nIconLeft, y, kSlot.strIcon, kSlot.nState);
        }

        // The button can be pressed just while the family is complete and its reward has not been
        // taken.
        AddNameButton(*pLine, kEntry.nFamilyID, kEntry.strName, kEntry.bComplete != 0 && kEntry.bRewarded == 0);

        // Level 0 means there is no progress to show, so the row gets no stars.
        if (kEntry.nLevel != 0) {
            const int nGrade = kEntry.nGrade;
            // The file number runs through the size grades inside a grade, five numbers apart per
            // grade. Grade 2 with size grade 3 gives 3 + 10 + 1 = 14, so Star14.tga, drawn 8 * 2 +
            // 13 = 29 pixels wide.
            const int nStar = EncyclopediaContents::GetSizeGrade(kEntry.nSize) + 5 * nGrade + 1;
            char szStar[64] = {};
            std::snprintf(szStar, std::size(szStar), "Encyclopedia\\Star\\Star%02d.tga", nStar);
            AddRowSprite(*pLine, 16, 13, 8 * nGrade + 13, kStarHeight, szStar);
        }

        AddRow(pLine, kEntry.nFamilyID, 0);
        kUnits.push_back(HeightUnitsOf(nSlots));
    }
    SetScrollRange(kUnits);
}
