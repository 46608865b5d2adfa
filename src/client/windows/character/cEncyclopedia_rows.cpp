// The encyclopedia window's family rows: background by slot count, the forms' icons, the name button and
// the best-progress stars. Every element keeps no width of its own, so its offset is its place in the row.
#include "client/windows/character/cEncyclopedia.h"

#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int kBackWidth = 272;
constexpr int kSmallHeight = 59;
constexpr int kLargeHeight = 118;
constexpr int kFrameSize = 44;
constexpr int kIconSize = 32;
constexpr int kButtonStyle = 29;
constexpr int kButtonWidth = 181;
constexpr int kButtonHeight = 21;
constexpr int kStarHeight = 14;

// The row background of a slot count (1, 2 or 3 height units), plain when complete.
const char* BackgroundOf(int nSlots, bool bComplete)
{
    if (nSlots < 6)
        return bComplete ? "Encyclopedia\\Encyclopedia_PelkoBG_S.tga" : "Encyclopedia\\Encyclopedia_PelkoBG_S_Close.tga";
    if (nSlots <= 10)
        return bComplete ? "Encyclopedia\\Encyclopedia_PelkoBG_L.tga" : "Encyclopedia\\Encyclopedia_PelkoBG_L_Close.tga";
    return bComplete ? "Encyclopedia\\Encyclopedia_PelkoBG_XL.tga" : "Encyclopedia\\Encyclopedia_PelkoBG_XL_Close.tga";
}

int HeightUnitsOf(int nSlots) { return nSlots <= 5 ? 1 : nSlots <= 10 ? 2 : 3; }

void AddPlacedSprite(cString& kLine, int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f);
    cString::sSPRITE* pElement = kLine.AddSprite(pSprite, x, y);
    pElement->SetDeleteControl(1);
    pElement->m_nWidth = 0;
}

} // namespace

void cEncyclopedia::BuildPelkoRows()
{
    if (m_pList == nullptr)
        return;
    m_pList->RemoveAllItem();
    m_kRowButtons.clear();
    std::vector<int> kUnits;
    for (const auto& [nRank, kEntry] : m_mapShown) {
        auto* pLine = new cString;
        const int nSlots = kEntry.nSlotCount;
        AddPlacedSprite(*pLine, 10, 29, kBackWidth, nSlots < 6 ? kSmallHeight : kLargeHeight,
                        BackgroundOf(nSlots, kEntry.bComplete != 0));

        for (int j = 0; j < sBOOK_INFO::kSlotCount; ++j) {
            const sBOOK_SLOT& kSlot = kEntry.aSlot[static_cast<size_t>(j)];
            if (!kSlot.Exists())
                continue;
            const int x = kSlot.nIconLeft;
            int y = kSlot.nIconTop;
            // Rows of two lines: the slots numbered below 6 move down, the others up.
            if (nSlots > 5)
                y += j < 6 ? 4 : -3;
            AddPlacedSprite(*pLine, x + 10, y + 29, kFrameSize, kFrameSize, "PelkoStatus\\Evol\\IconBG.tga");
            auto* pIcon = new cImage;
            pIcon->Init(nullptr, 0, 0, kIconSize, kIconSize, kSlot.strIcon.c_str(), false, 1.0f, 1.0f, 1.0f);
            pIcon->SetTexToken(kIconSize, 0);
            cString::sIMAGE* pImage = pLine->InsertImage(pIcon, kSlot.nState, x + 16, y + 35);
            pImage->SetDeleteControl(1);
            pImage->m_nWidth = 0;
        }

        auto* pButton = new cButton;
        pButton->InitTypeString(nullptr, 0, 0, kButtonWidth, kButtonHeight, kButtonStyle, kEntry.strName.c_str(),
                                false);
        pButton->SetEnable(kEntry.bComplete != 0 && kEntry.bRewarded == 0);
        pButton->SetUserData(new sPELKO_ID(kEntry.nFamilyID, 0));
        pLine->AddButton(pButton, kEntry.nFamilyID, 100, 10, kButtonWidth, kButtonHeight)->m_nWidth = 0;
        m_kRowButtons.push_back(pButton);

        if (kEntry.nLevel != 0) {
            const int nGrade = kEntry.nGrade;
            const int nStar = EncyclopediaContents::GetSizeGrade(kEntry.nSize) + 5 * nGrade + 1;
            char szStar[64] = {};
            std::snprintf(szStar, std::size(szStar), "Encyclopedia\\Star\\Star%02d.tga", nStar);
            AddPlacedSprite(*pLine, 16, 13, 8 * nGrade + 13, kStarHeight, szStar);
        }

        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        pItem->SetUserData(new sPELKO_ID(kEntry.nFamilyID, 0));
        m_pList->AddItemNoResize(pItem, 0);
        kUnits.push_back(HeightUnitsOf(nSlots));
    }
    SetScrollRange(kUnits);
}
