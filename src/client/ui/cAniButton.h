#pragma once
// A button whose face is a strip of cells of one texture. While pressed it shows the frame before the
// first cell (frame cell count - 1), and it steps through its cells while the mouse is in the chosen
// animate state. UI events: 0 on the press, 1 on the click (release after a press), both with argument 0.
//
// Cell count and pressed look: SetCellSize counts the cells as the integer part of an inverse texture
// size divided by a pixel size, which is 0 for any texture and cell larger than a pixel, so the pressed
// frame is -1. Its texture coordinates then run from minus one cell to 0, which the UI's repeating
// texture addressing shows as the cell-sized slice at the texture's far edge, the other axis covering the
// whole texture. Both sizes 0 keep the count.

#include "client/ui/cSprite.h"

class cAniButton : public cSprite
{
public:
    enum eSTATE : int { STATE_NORMAL = 0, STATE_OVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 4 };

    cAniButton() = default;

    // --- virtual operations of the bases ---
    int GetType() const override { return CT_BUTTON; }
    void Render() override;  // the current frame's cell, then the quad
    void Update(float*) override {}
    void SetEnable(bool) override {}
    void OnMouseOver() override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMousePressed() override;
    // --- its own ---
    virtual void UpdateAni(float fElapsed);

    // 0 nothing, 1 over, 2 pressed now, 3 held, 4 clicked.
    int Update_ForMouse();

    // Cell size in texture pixels (0: the whole texture on that axis).
    void SetCellSize(int nCellWidth, int nCellHeight);
    void SetFrames(int nLoopStart, int nLastFrame)
    {
        m_nLoopStart = nLoopStart;
        m_nLastFrame = nLastFrame;
    }
    void SetFrameTime(float fSeconds)
    {
        m_fFrameTime = fSeconds;
        m_fTimer = fSeconds;
    }
    void SetLoop(int nLoop) { m_nLoop = nLoop; }
    void SetAnimateState(int nState) { m_nAnimateState = nState; }
    void Reset()
    {
        m_bPressed = false;
        m_nState = STATE_NORMAL;
        m_nCurrentFrame = 0;
    }
    void SetState(int nState) { m_nState = nState; }

    int GetState() const { return m_nState; }
    int GetLastState() const { return m_nLastState; }
    bool IsPressed() const { return m_bPressed; }
    int GetCurrentFrame() const { return m_nCurrentFrame; }
    int GetCellCount() const { return m_nCellCount; }
    float GetCellU() const { return m_fCellU; }
    float GetCellV() const { return m_fCellV; }

private:
    bool m_bPressed = false;
    int m_nState = STATE_NORMAL;
    int m_nLastState = STATE_NORMAL;
    int m_nAnimateState = 0;  // 0: never animates
    int m_nLoop = 0;
    float m_fFrameTime = 1.0f;
    float m_fTimer = 0.0f;
    int m_nCurrentFrame = 0;
    int m_nLoopStart = 0;
    int m_nLastFrame = 0;
    int m_nCellCount = 0;
    float m_fOriginU = 0.0f;
    float m_fOriginV = 0.0f;
    float m_fCellU = 1.0f;
    float m_fCellV = 1.0f;
};
