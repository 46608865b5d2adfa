/*
 * Draws one cell of a picture sheet and reports mouse presses on it. SetTexToken fixes the grid
 * from the texture size, SetState turns an index into texture coordinates on the quad, and the
 * render calls then draw that quad if the image is visible. The mouse pass is separate from the
 * look: it keeps only a pressed flag between calls, so it has to run regularly to follow a press
 * through to its release.
 */
#include "client/ui/cImage.h"

#include "client/ui/CCursor.h"

void cImage::Render()
{
    if (m_bVisible)
        cSprite::Render();
}

void cImage::RenderAt(int x, int y)
{
    if (m_bVisible)
        cSprite::RenderAt(x, y);
}

void cImage::RenderState(int nIndex)
{
    SetState(nIndex);
    Render();
}

void cImage::RenderStateAt(int x, int y, int nIndex)
{
    SetState(nIndex);
    RenderAt(x, y);
}

void cImage::SetTexToken(int nCellWidth, int nCellHeight)
{
    // A 64 pixel cell in a 256 pixel texture is 0.25 wide, giving 4 columns.
    m_fCellWidth = nCellWidth > 0 ? static_cast<float>(nCellWidth) * m_fInvTexWidth : 1.0f;
    m_fCellHeight = nCellHeight > 0 ? static_cast<float>(nCellHeight) * m_fInvTexHeight : 1.0f;
    // A texture without a size gives cells of width 0: one column, one row.
    m_nColumns = m_fCellWidth > 0.0f ? static_cast<int>(1.0f / m_fCellWidth) : 0;
    m_nRows = m_fCellHeight > 0.0f ? static_cast<int>(1.0f / m_fCellHeight) : 0;
    if (m_nColumns == 0)
        m_nColumns = 1;
    if (m_nRows == 0)
        m_nRows = 1;
    // The new grid's cell 0 is applied even when cell 0 was already current: its coordinates belong to
    // the old grid.
    m_nCurrentCell = -1;
    SetState(0);
}

void cImage::SetState(int nIndex)
{
    if (nIndex == m_nCurrentCell)
        return;
    m_nCurrentCell = nIndex;
    NiScreenElementsData* pData = GetScreenData();
    if (pData == nullptr)
        return;
    const int nColumn = nIndex % m_nColumns;
    // On a grid of 4 columns and 2 rows, index 9 wraps to column 1 of row 0.
    const int nRow = (nIndex / m_nColumns) % m_nRows;
    const float fLeft = static_cast<float>(nColumn) * m_fCellWidth;
    const float fTop = static_cast<float>(nRow) * m_fCellHeight;
    pData->SetTextures(0, 0, fLeft, fTop, fLeft + m_fCellWidth, fTop + m_fCellHeight);
}

int cImage::Update_ForMouse()
{
    if (!m_bVisible)
        return 0;
    switch (CheckMouse()) {
    case CCursor::PRIMARY_DOWN:
        PlayClickSound();
        m_bPressed = true;
        return 2;
    case CCursor::PRIMARY_UP:
        // A release counts as a click only if the press began on this image.
        return m_bPressed ? 4 : 1;
    case CCursor::PRIMARY_HELD:
        return m_bPressed ? 3 : 1;
    case CCursor::OUTSIDE:
        // Dragging off the image with the button held keeps the press alive, so coming back and
        // releasing still answers 4.
        if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_HELD)
            return m_bPressed ? 3 : 0;
        m_bPressed = false;
        return 0;
    default:
        m_bPressed = false;
        return 1;
    }
}
