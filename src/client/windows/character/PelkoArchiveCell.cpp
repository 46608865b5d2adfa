/*
 * Builds grid cells from freely placed pictures and works out which type icons a creature shows. A
 * cell owns one line, created with it; AddPicture fills that line, Render draws it from the cell's
 * corner and Clear empties it.
 */
#include "client/windows/character/PelkoArchiveCell.h"

#include "client/shell/formula/FormulaRecords.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/cSprite.h"

PelkoArchiveCell::PelkoArchiveCell(int nID, int nWidth, int nHeight) : cGridListBoxItem(nID, nWidth, nHeight)
{
    // Line() dereferences the item unchecked, so the cell needs its line from the start.
    SetItem(new cString);
    m_nHeight = nHeight; // an empty line would make the cell 0 high
}

void PelkoArchiveCell::Render(int x, int y)
{
    m_ptDrawn = {x, y};
    if (m_pItem != nullptr)
        m_pItem->RenderStack(x, y, 0);
}

cSprite* PelkoArchiveCell::AddPicture(const char* pcTexture, int x, int y, int nWidth, int nHeight, CUSTOMDATA* pData,
                                      bool bInterfaceFolder)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcTexture, false, 1.0f, 1.0f, 1.0f, bInterfaceFolder);
    if (pData != nullptr)
        pSprite->SetUserData(pData);
    cString::sSPRITE* pElement = Line().AddSprite(pSprite, x, y, nWidth, nHeight);
    // The line deletes the sprite, so callers must not, nor use the returned pointer after Clear.
    pElement->SetDeleteControl(1);
    return pSprite;
}

void PelkoArchiveCell::Clear()
{
    Line().Delete();
}

std::vector<std::pair<int, int>> CreatureTypeIcons(const CsPelkoMng::sINFO& kCreature)
{
    constexpr int kFirstFamily = 6;
    constexpr int kFirstElement = 16;
    std::vector<std::pair<int, int>> kIcons{{0, kCreature.nAttribute - 1}};
    for (int i = 0; i < 3; ++i) {
        // Zero means unset and is skipped. Family 8 becomes (1, 2), and element 18 below becomes
        // (2, 2).
        if (const int32_t nFamily = GameFormula::Records::Family(kCreature, i); nFamily != 0)
            kIcons.emplace_back(1, nFamily - kFirstFamily);
    }
    for (const int32_t nElement : kCreature.aNature) {
        if (nElement != 0)
            kIcons.emplace_back(2, nElement - kFirstElement);
    }
    return kIcons;
}
