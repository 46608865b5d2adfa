/*
 * Builds, lays out and draws a frame of nine sprites. Init and ReSize both store the frame's
 * geometry in the members first and then ask PartRect for each part's rectangle, so the layout is
 * computed in one place. Drawing, device reset and alpha are passed on to each part. Null parts
 * are skipped, so these calls do nothing before Init or after Delete.
 */
#include "client/ui/cPopUp.h"

#include "client/ui/cSprite.h"

#include <string>

cPopUp::~cPopUp()
{
    Delete();
}

void cPopUp::Delete()
{
    // The loop variable is a reference to the array slot, so the slot itself becomes null and a
    // second Delete is harmless.
    for (cSprite*& pPart : m_apParts) {
        delete pPart;
        pPart = nullptr;
    }
}

// The index runs row by row through a 3 by 3 grid. For a frame at (10, 20) of 100 x 60 with
// corners of 8 x 6, index 5 is column 2, row 1: x = 10 + 100 - 8 = 102, y = 20 + 6 = 26, width 8,
// height 60 - 12 = 48.
cPopUp::sPART_RECT cPopUp::PartRect(int nIndex) const
{
    const int cw = m_nCornerWidth;
    const int ch = m_nCornerHeight;
    const int nColumnX[3] = {m_nX, m_nX + cw, m_nX + m_nWidth - cw};
    const int nColumnWidth[3] = {cw, m_nWidth - 2 * cw, cw};
    const int nRowY[3] = {m_nY, m_nY + ch, m_nY + m_nHeight - ch};
    const int nRowHeight[3] = {ch, m_nHeight - 2 * ch, ch};
    const int nColumn = nIndex % 3;
    const int nRow = nIndex / 3;
    return {nColumnX[nColumn], nRowY[nRow], nColumnWidth[nColumn], nRowHeight[nRow]};
}

void cPopUp::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, int nCornerWidth, int nCornerHeight,
                  const char* pcSetName, const char* pcExtension, bool bScale)
{
    Delete();
    m_nX = x;
    m_nY = y;
    m_nCornerWidth = nCornerWidth;
    m_nCornerHeight = nCornerHeight;
    m_nWidth = nWidth;
    m_nHeight = nHeight;

    // Names are built at their full length: a set name too long for a path gives parts without a
    // picture (cSprite's rule), never the name of another file.
    const std::string kSet = pcSetName != nullptr ? pcSetName : "";
    const std::string kExtension = pcExtension != nullptr ? pcExtension : "";
    for (int i = 0; i < PART_COUNT; ++i) {
        // File numbers are one above the array index: index 4, the centre, takes the file numbered
        // 5.
        const std::string kFile = kSet + std::to_string(i + 1) + "." + kExtension;
        const sPART_RECT kRect = PartRect(i);
        auto* pPart = new cSprite();
        pPart->Init(pParent, kRect.x, kRect.y, kRect.width, kRect.height, kFile.c_str(), bScale, 1.0f, 1.0f, 1.0f,
                    true);
        m_apParts[static_cast<size_t>(i)] = pPart;
    }
}

void cPopUp::ReSize(int x, int y, int nWidth, int nHeight)
{
    m_nX = x;
    m_nY = y;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    for (int i = 0; i < PART_COUNT; ++i) {
        if (cSprite* pPart = m_apParts[static_cast<size_t>(i)]) {
            const sPART_RECT kRect = PartRect(i);
            pPart->SetPosSize(kRect.x, kRect.y, kRect.width, kRect.height);
        }
    }
}

void cPopUp::RenderAt(int x, int y)
{
    for (cSprite* pPart : m_apParts) {
        if (pPart != nullptr)
            pPart->cSprite::RenderAt(x, y);
    }
}

void cPopUp::Render()
{
    for (cSprite* pPart : m_apParts) {
        // The qualified call bypasses virtual dispatch. That loses nothing here, as Init creates
        // every part as a plain cSprite.
        if (pPart != nullptr)
            pPart->cSprite::Render();
    }
}

void cPopUp::ResetDevice()
{
    for (cSprite* pPart : m_apParts) {
        if (pPart != nullptr)
            pPart->cSprite::ResetDevice();
    }
}

void cPopUp::SetAlpha(float a)
{
    for (cSprite* pPart : m_apParts) {
        if (pPart != nullptr)
            pPart->cSprite::SetAlpha(a);
    }
}

cSprite* cPopUp::GetPart(int nIndex) const
{
    if (nIndex < 0 || nIndex >= PART_COUNT)
        return nullptr;
    return m_apParts[static_cast<size_t>(nIndex)];
}
