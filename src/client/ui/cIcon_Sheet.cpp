// cIcon::sIcon_Sheet and cIcon::sIcon_Text: one icon sheet, its cells and their labels.
#include "client/ui/cIcon.h"

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"

namespace {

constexpr float kTint = 0.98f;
constexpr int kLabelPointSize = 9;
constexpr int kCountRight = 7;     // the last numeral of a count: from the cell's right edge
constexpr int kCountBottom = 15;   // and from its bottom edge
constexpr int kCountAdvance = 6;   // each further numeral this far left

} // namespace

// The label owns its cText, so erasing or replacing an entry of mapText frees the text along with
// it.
cIcon::sIcon_Text::~sIcon_Text()
{
    delete pText;
    pText = nullptr;
}

cIcon::sIcon_Sheet::sIcon_Sheet() = default;

cIcon::sIcon_Sheet::~sIcon_Sheet()
{
    Delete();
}

void cIcon::sIcon_Sheet::Init(int nCellWidthIn, int nCellHeightIn, int nTexWidth, int nTexHeight, const char* pcFile)
{
    nCellWidth = nCellWidthIn;
    nCellHeight = nCellHeightIn;
    // A 256 pixel wide texture with 32 pixel cells gives 8 columns and a step of 0.125. A cell
    // size of 0 gives no columns or rows, which the drawing methods take as nothing to draw, and
    // keeps the divisions defined.
    nColumns = nCellWidth > 0 ? nTexWidth / nCellWidth : 0;
    nRows = nCellHeight > 0 ? nTexHeight / nCellHeight : 0;
    fStepU = nColumns > 0 ? 1.0f / static_cast<float>(nColumns) : 0.0f;
    fStepV = nRows > 0 ? 1.0f / static_cast<float>(nRows) : 0.0f;
    pSprite = std::make_unique<cSprite>();
    pSprite->Init(nullptr, 0, 0, nCellWidth, nCellHeight, pcFile, false, 1.0f, 1.0f, 1.0f);
}

// The label is filed under the cell index that Render takes. A second label for the same index
// replaces the first and frees it.
void cIcon::sIcon_Sheet::AddText(int nIndex, const wchar_t* pText, int nX, int nY)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLabelPointSize, kTint, kTint, kTint);
    kInfo.SetText(pText);
    auto pLabel = std::make_unique<sIcon_Text>();
    pLabel->nX = nX;
    pLabel->nY = nY;
    pLabel->pText = new cText();
    pLabel->pText->Init(nullptr, 0, 0, kInfo, false);
    mapText[nIndex] = std::move(pLabel);
}

// Gives the top-left corner of the cell; callers add fStepU and fStepV for the opposite one.
// Column 2 of 8 starts at 0.25. Only negative positions and an empty grid are refused, so keeping
// inside the upper bounds is up to the caller.
bool cIcon::sIcon_Sheet::CellUV(int nColumn, int nRow, float& fU, float& fV) const
{
    if (nColumn < 0 || nRow < 0 || nColumns <= 0 || nRows <= 0)
        return false;
    fU = static_cast<float>(nColumn) / static_cast<float>(nColumns);
    fV = static_cast<float>(nRow) / static_cast<float>(nRows);
    return true;
}

void cIcon::sIcon_Sheet::RenderLabel(int nIndex, int x, int y)
{
    // A lookup with find leaves the map as it is; operator[] would add an empty entry for every
    // cell without a label.
    const auto it = mapText.find(nIndex);
    if (it != mapText.end() && it->second->pText != nullptr)
        it->second->pText->RenderAlign(x + it->second->nX, y + it->second->nY, cText::ALIGN_CENTER);
}

void cIcon::sIcon_Sheet::Render(int nIndex, int x, int y)
{
    if (nIndex < 0 || nColumns <= 0)
        return;
    // Cells are numbered row by row: with 8 columns, index 19 is column 3 of row 2.
    RenderColRow(nIndex % nColumns, nIndex / nColumns, x, y);
}

void cIcon::sIcon_Sheet::RenderColRow(int nColumn, int nRow, int x, int y)
{
    float u = 0.0f;
    float v = 0.0f;
    if (!pSprite || !CellUV(nColumn, nRow, u, v))
        return;
    pSprite->RenderAtUV(x, y, u, v, u + fStepU, v + fStepV);
    // The index is rebuilt from column and row, so a label appears whichever way the cell was
    // addressed. It is drawn after the picture to lie on top of it.
    RenderLabel(nRow * nColumns + nColumn, x, y);
}

void cIcon::sIcon_Sheet::RenderColRowSize(int nColumn, int nRow, int x, int y, int nWidth, int nHeight)
{
    float u = 0.0f;
    float v = 0.0f;
    if (!pSprite || !CellUV(nColumn, nRow, u, v))
        return;
    pSprite->RenderUV(x, y, nWidth, nHeight, u, v, u + fStepU, v + fStepV);
    RenderLabel(nRow * nColumns + nColumn, x, y);
}

void cIcon::sIcon_Sheet::RenderSize(int nIndex, int x, int y, int nWidth, int nHeight)
{
    if (nIndex < 0 || nColumns <= 0)
        return;
    RenderColRowSize(nIndex % nColumns, nIndex / nColumns, x, y, nWidth, nHeight);
}

// The alpha stays on the sprite after the draw, so a caller that shares the sheet has to put the
// old value back.
void cIcon::sIcon_Sheet::RenderSizeAlpha(int nIndex, int x, int y, int nWidth, int nHeight, float fAlpha)
{
    if (pSprite)
        pSprite->SetAlpha(fAlpha);
    RenderSize(nIndex, x, y, nWidth, nHeight);
}

// Draws the numerals from the last to the first by taking n % 10 and dividing. In a 32 pixel cell,
// 305 puts the 5 at x + 25, the 0 at x + 19 and the 3 at x + 13, all at y + 17. Counts of 1 or
// less show no number.
void cIcon::sIcon_Sheet::RenderCount(int nCount, int x, int y)
{
    if (nCount <= 1)
        return;
    int nX = x + nCellWidth - kCountRight;
    const int nY = y + nCellHeight - kCountBottom;
    for (int n = nCount; n > 0; n /= 10, nX -= kCountAdvance) {
        cText* pNumeral = g_pIconNumeralText[static_cast<size_t>(n % 10)];
        if (pNumeral != nullptr)
            pNumeral->RenderAlign(nX, nY, cText::ALIGN_CENTER);
    }
}

void cIcon::sIcon_Sheet::ResetDevice()
{
    if (pSprite)
        pSprite->ResetDevice();
    for (auto& [nIndex, pLabel] : mapText)
        if (pLabel->pText != nullptr)
            pLabel->pText->ResetDevice();
}

// Can be called again, and by the destructor after an explicit call. With pSprite gone, the cell
// drawing methods return early.
void cIcon::sIcon_Sheet::Delete()
{
    pSprite.reset();
    mapText.clear();
}
