/*
 * Builds a list of frame sprites, from numbered files or from the cells of one texture, and shows
 * one of them at a time. Init makes the frames through NewFrame, Update counts the timer down and
 * calls StepFrame for the frame time used up, and Render draws the sprite at m_nCurrentFrame.
 * Playing and visible are separate states: Stop leaves the current frame on screen, and a hidden
 * animation that still plays goes on stepping.
 */
#include "client/ui/cSpriteAni.h"

#include <cstdio>

cSpriteAni::~cSpriteAni()
{
    Delete();
}

void cSpriteAni::Delete()
{
    // The array holds plain pointers, so the sprites are deleted before the list is emptied. A
    // second call, such as the destructor's, finds nothing left to delete.
    for (int32_t i = 0; i < m_kFrames.GetSize(); ++i)
        delete m_kFrames.GetAt<cSprite>(i);
    m_kFrames.RemoveAll();
}

cSprite* cSpriteAni::GetFrame(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_kFrames.GetSize())
        return nullptr;
    return m_kFrames.GetAt<cSprite>(nIndex);
}

cSprite* cSpriteAni::NewFrame(const char* pcFile)
{
    auto* pFrame = new cSprite;
    pFrame->Init(m_pParent, 0, 0, m_ptSize.x, m_ptSize.y, pcFile, m_bScale, 1.0f, 1.0f, 1.0f, true);
    // A frame belongs to the array only once Add has taken it; a refused one is deleted here or it
    // would leak.
    if (!m_kFrames.Add(pFrame)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void cSpriteAni::Init(int nPlayType, cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcName,
                      const char* pcExtension, int nFrameCount, bool bScale, int nCellWidth, int nCellHeight,
                      int nSource, int nCellsPerRow)
{
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    m_nFrameCount = nFrameCount;
    m_nPlayType = nPlayType;
    if (nCellWidth != 0 || nCellHeight != 0) {
        m_nCellWidth = nCellWidth;
        m_nCellHeight = nCellHeight;
    }

    const char* const pcBase = pcName != nullptr ? pcName : "";
    if (nSource == SOURCE_FILES) {
        for (int i = 1; i <= nFrameCount; ++i) {
            char szFile[260];
            std::snprintf(szFile, sizeof(szFile), "%s%.2d.%s", pcBase, i, pcExtension != nullptr ? pcExtension : "");
            NewFrame(szFile);
        }
    } else if (nSource == SOURCE_CELLS) {
        for (int j = 0; j < nFrameCount; ++j) {
            // With 4 cells per row, frame 6 is row 1, column 2; cells 32 wide and an inverse
            // texture width of 1/128 give left 64/128 = 0.5 and right 96/128 = 0.75. With 0 cells
            // per row the division is skipped and the column is j itself.
            const int nRow = nCellsPerRow != 0 ? j / nCellsPerRow : 0;
            const int nColumn = j - nRow * nCellsPerRow;
            cSprite* const pFrame = NewFrame(pcBase);
            NiScreenElementsData* const pData = pFrame != nullptr ? pFrame->GetScreenData() : nullptr;
            if (pData == nullptr)
                continue;
            const float fInvWidth = pFrame->GetInvTexWidth();
            const float fInvHeight = pFrame->GetInvTexHeight();
            const float fLeft = m_nCellWidth != 0 ? static_cast<float>(nColumn * m_nCellWidth) * fInvWidth : 0.0f;
            const float fRight =
                m_nCellWidth != 0 ? static_cast<float>((nColumn + 1) * m_nCellWidth) * fInvWidth : 1.0f;
            const float fTop = m_nCellHeight != 0 ? static_cast<float>(nRow * m_nCellHeight) * fInvHeight : 0.0f;
            const float fBottom =
                m_nCellHeight != 0 ? static_cast<float>((nRow + 1) * m_nCellHeight) * fInvHeight : 1.0f;
            pData->SetTextures(0, 0, fLeft, fTop, fRight, fBottom);
        }
    }
    m_bPlaying = true;
}

void cSpriteAni::Play(bool bRestart)
{
    m_bPlaying = true;
    m_bVisible = true;
    if (bRestart) {
        m_nCurrentFrame = 0;
        m_fTimer = m_fFrameTime;
    }
}

void cSpriteAni::StepFrame()
{
    const int nFrames = m_kFrames.GetSize();
    ++m_nCurrentFrame;
    if (m_nCurrentFrame < nFrames)
        return;
    m_nCurrentFrame = 0;
    if (m_nPlayType == PLAY_ONCE_HIDE) {
        m_bVisible = false;
        m_bPlaying = false;
    } else if (m_nPlayType == PLAY_ONCE_HOLD) {
        // Holding puts the index back on the last frame, so a further step from here ends on the
        // same frame again.
        m_nCurrentFrame = nFrames - 1;
        m_bPlaying = false;
    }
}

void cSpriteAni::Update(float* pfElapsed)
{
    if (!m_bPlaying || m_kFrames.GetSize() == 0)
        return;
    m_fTimer -= pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // Without a positive frame time the loop below would never end: one frame per update instead.
    if (m_fFrameTime <= 0.0f) {
        if (m_fTimer < 0.0f) {
            m_fTimer = 0.0f;
            StepFrame();
        }
        return;
    }
    // One long update can use up several frames: frame time 0.1, timer 0.05 and 0.2 elapsed give
    // -0.15, then two steps, leaving 0.05. The remainder is kept, so the pace does not drift with
    // the update rate.
    while (m_fTimer < 0.0f) {
        StepFrame();
        m_fTimer += m_fFrameTime;
    }
}

void cSpriteAni::Render()
{
    RenderAt(m_ptLocal.x, m_ptLocal.y);
}

void cSpriteAni::RenderAt(int x, int y)
{
    if (!m_bVisible)
        return;
    if (cSprite* const pFrame = GetFrame(m_nCurrentFrame))
        pFrame->RenderAt(x, y);
}

void cSpriteAni::ResetDevice()
{
    for (int32_t i = 0; i < m_kFrames.GetSize(); ++i)
        m_kFrames.GetAt<cSprite>(i)->ResetDevice();
}

void cSpriteAni::SetAlpha(float a)
{
    for (int32_t i = 0; i < m_kFrames.GetSize(); ++i)
        m_kFrames.GetAt<cSprite>(i)->SetAlpha(a);
}
