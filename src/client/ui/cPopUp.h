#pragma once
// A resizable frame drawn from nine textures: four fixed corners, four edges stretched along one axis
// and a centre stretched both ways. The textures are the numbered files of a set below the interface
// folder: set name, part number 1-9, '.', extension (for example "Control_G\Popup\NDlg" with "tga").
//
// Part geometry of a frame at (x, y) of size (w, h) with corners (cw, ch), in file order:
//   1 top-left     (x, y, cw, ch)                 2 top    (x + cw, y, w - 2cw, ch)
//   3 top-right    (x + w - cw, y, cw, ch)        4 left   (x, y + ch, cw, h - 2ch)
//   5 centre       (x + cw, y + ch, w - 2cw, h - 2ch)
//   6 right        (x + w - cw, y + ch, cw, h - 2ch)
//   7 bottom-left  (x, y + h - ch, cw, ch)        8 bottom (x + cw, y + h - ch, w - 2cw, ch)
//   9 bottom-right (x + w - cw, y + h - ch, cw, ch)
// Sizes smaller than two corners give parts of zero or negative extent, placed as computed.
//
// The control's own cWindow position and size are not used for drawing: the parts carry their own.
// A frame built without a parent at an offset from its owner is drawn with RenderAt at the owner's
// absolute position; one built with a parent at its screen place is drawn with Render.

#include "client/ui/cWindow.h"

#include <array>

class cSprite;

class cPopUp : public cWindow
{
public:
    static constexpr int PART_COUNT = 9;

    cPopUp() = default;
    ~cPopUp() override;  // as Delete

    // --- virtual operations of cWindow ---
    void Delete() override;  // deletes the nine parts
    using cWindow::Init;
    void Render() override;       // every part, in file order
    void ResetDevice() override;  // every part
    // --- its own ---
    virtual void SetAlpha(float a);  // every part

    // Stores position, corners and size, then builds the nine parts (white, below the interface
    // folder). A frame built before is deleted first.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nCornerWidth, int nCornerHeight,
              const char* pcSetName, const char* pcExtension, bool bScale);
    // Moves and sizes every built part by the table; the corners keep their size.
    void ReSize(int x, int y, int nWidth, int nHeight);
    // Every part drawn shifted by (x, y) from its own position.
    void RenderAt(int x, int y);

    cSprite* GetPart(int nIndex) const;  // 0-8 in file order; null before Init or out of range
    CsPoint GetFrameOffset() const { return {m_nX, m_nY}; }
    CsPoint GetFrameSize() const { return {m_nWidth, m_nHeight}; }

private:
    struct sPART_RECT
    {
        int x, y, width, height;
    };
    sPART_RECT PartRect(int nIndex) const;

    std::array<cSprite*, PART_COUNT> m_apParts{};  // owned
    int m_nX = 0;
    int m_nY = 0;
    int m_nCornerWidth = 0;
    int m_nCornerHeight = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
