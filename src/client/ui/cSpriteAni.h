#pragma once
// A flip-book control: one sprite per frame, either loaded from numbered files ("%s%.2d.%s": name,
// frame number 1.. in two figures, extension) or cut from the cells of one texture, shown one at a time
// for a fixed frame time. It loops, or plays once and then hides or holds its last frame. Buttons use it
// as an overlay; windows use it for blinking marks.
//
// The frames are built with the animation's parent at (0, 0) and drawn at the animation's own local
// position, so moving the control (SetPos) moves where they are drawn without touching the frames.
//
// A frame time of 0 or less advances one frame per update; an animation without frames draws nothing
// and does not advance.

#include "client/ui/cPtrArray.h"
#include "client/ui/cSprite.h"
#include "client/ui/cWindow.h"

class cSpriteAni : public cWindow
{
public:
    enum ePLAY_TYPE : int {
        PLAY_LOOP = 0,
        PLAY_ONCE_HIDE = 1,  // after the last frame: hidden and stopped
        PLAY_ONCE_HOLD = 2,  // after the last frame: stopped on it
    };
    enum eSOURCE : int {
        SOURCE_FILES = 0,  // numbered files
        SOURCE_CELLS = 1,  // cells of the one texture `name`
    };

    cSpriteAni() = default;
    ~cSpriteAni() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_SPRITEANI; }
    void Delete() override;  // deletes every frame sprite and frees the array
    using cWindow::Init;
    void Render() override;  // the current frame at the control's local position, when visible
    void Update(float* pfElapsed) override;
    void SetEnable(bool) override {}
    void ResetDevice() override;  // every frame's
    // --- its own ---
    virtual void SetAlpha(float a);  // every frame's

    // Builds the frames and starts playing. Source files: frame i (1..count) is "%s%.2d.%s" of name, i
    // and extension; source cells: frame j is cell j of the texture `name` (the extension is not used),
    // row j / cells per row (row 0 with 0 cells per row), cells of (cell width, cell height) texture
    // pixels, 0 meaning the whole texture on that axis. Other sources build no frames.
    void Init(int nPlayType, cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcName,
              const char* pcExtension, int nFrameCount, bool bScale, int nCellWidth, int nCellHeight, int nSource,
              int nCellsPerRow);
    // Playing and visible; with bRestart from frame 0 with a full frame time.
    void Play(bool bRestart);
    void Stop() { m_bPlaying = false; }
    // The current frame at (x, y) from the control's absolute position, when visible.
    void RenderAt(int x, int y);

    // Owners write the frame time and the timer directly.
    void SetFrameTime(float fSeconds) { m_fFrameTime = fSeconds; }
    void SetTimer(float fSeconds) { m_fTimer = fSeconds; }
    float GetFrameTime() const { return m_fFrameTime; }
    float GetTimer() const { return m_fTimer; }
    int GetCurrentFrame() const { return m_nCurrentFrame; }
    void SetCurrentFrame(int nFrame) { m_nCurrentFrame = nFrame; }
    int GetFrameCount() const { return m_nFrameCount; }
    int GetBuiltFrames() const { return m_kFrames.GetSize(); }
    cSprite* GetFrame(int nIndex) const;  // null outside the built frames
    int GetPlayType() const { return m_nPlayType; }
    bool IsPlaying() const { return m_bPlaying; }

private:
    // One frame on: past the last, the play type decides.
    void StepFrame();
    cSprite* NewFrame(const char* pcFile);

    cPtrArray m_kFrames;  // cSprite*, owned, in play order
    float m_fFrameTime = 1.0f;
    float m_fTimer = 0.0f;
    int m_nCurrentFrame = 0;
    int m_nFrameCount = 0;
    int m_nPlayType = PLAY_LOOP;
    bool m_bPlaying = false;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
};
