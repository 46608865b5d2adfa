#pragma once
// A sprite that shows one cell of a texture cut into a grid of equal cells (a picture sheet of states
// or variants); the owning window picks the cell by index before drawing. Cells are numbered row by
// row: index i is column i mod columns of row (i / columns) mod rows, so indexes past the last cell
// wrap around the grid.
//
// Selecting the current cell again costs nothing. Selecting a cell while there is no quad only records
// the index; its coordinates are applied at the next selection of another index.

#include "client/ui/cSprite.h"

class cImage : public cSprite
{
public:
    // Answer of GetImageType: the image's own kind, besides GetType's sprite answer.
    static constexpr int IMAGE_TYPE = 3;

    cImage() = default;

    // --- virtual operations of the bases ---
    void Render() override;                // the quad, when visible
    void RenderAt(int x, int y) override;  // only when visible, then cSprite::RenderAt
    // --- its own ---
    // Mouse pass without a change of look and without UI events: 0 nothing, 1 over, 2 pressed now,
    // 3 held after a press, 4 released after a press.
    virtual int Update_ForMouse();
    virtual void RenderState(int nIndex);               // SetState, then Render
    virtual void RenderStateAt(int x, int y, int nIndex);  // SetState, then RenderAt
    virtual int GetImageType() const { return IMAGE_TYPE; }

    // Cuts the bound texture into cells of (width, height) texture pixels (0: the whole width or
    // height) and shows cell 0 of the new grid.
    void SetTexToken(int nCellWidth, int nCellHeight);
    void SetState(int nIndex);

    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetCurrentCell() const { return m_nCurrentCell; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellHeight() const { return m_fCellHeight; }

protected:
    bool m_bPressed = false;  // the primary button went down over the image
    int m_nColumns = 1;
    int m_nRows = 1;
    int m_nCurrentCell = -1;  // none
    float m_fCellWidth = 1.0f;   // texture coordinates
    float m_fCellHeight = 1.0f;
};
