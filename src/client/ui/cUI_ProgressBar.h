#pragma once
// The floating-point gauge: a background image, a gauge image whose width follows the current value
// between 0 and a maximum, an optional front image and a value text in one of five formats, drawn by an
// own cText or, without one, through the engine's rectangle text output (UI::IUiHost). A change of
// the value fires UI events, so the owning window learns when the gauge moved and when it reached its
// end. cUI_TimerProgressBar drives the value from the frame time.
//
// UI events (argument null):
//   EVENT_CHANGED (0)  SetProgressPos changed the value (fired before the text and the gauge follow)
//   EVENT_END (1)      after such a change the value is the end: 0 with direction 1, else the maximum
//
// The names SetGuageImage and SetGuageRect keep the spelling every window calls them by.

#include "client/ui/cText.h"
#include "client/ui/cWindow.h"

#include <string>

class cSprite;

class cUI_ProgressBar : public cWindow
{
public:
    enum eEVENT : int { EVENT_CHANGED = 0, EVENT_END = 1 };
    enum eTEXT_MODE : int {
        TEXT_NONE = 0,
        TEXT_VALUE = 1,          // "12"
        TEXT_VALUE_MAX = 2,      // "12 / 100"
        TEXT_DECIMAL_MAX = 3,    // "12.70 / 100.00"
        TEXT_PERCENT = 4,        // "12 %"
        TEXT_PERCENT_FULL = 5,   // "12 % / 100 %"
    };
    enum eDIRECTION : int { DIR_UP = 0, DIR_DOWN = 1 };  // DIR_DOWN ends at 0; any other value at the maximum

    cUI_ProgressBar() = default;
    ~cUI_ProgressBar() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_UI_PROGRESSBAR; }
    void Delete() override;  // the three images and the value text
    // The gauge rectangle becomes (0, 0, width, height) and the maximum the width.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale) override;
    // Background, gauge, value text, front.
    void Render() override;
    void ResetDevice() override;  // the base's, then the images' and the value text's
    // --- its own ---
    // Formats the value by the text mode and hands it to the value text when there is one.
    virtual void MakeText();

    // --- images (each replaces, deleting the old one; unscaled, white, below the interface folder) ---
    void SetBackImage(const char* pcTexture);   // at (0, 0) with the gauge's size
    void SetFrontImage(const char* pcTexture);  // at (0, 0) with the gauge's size
    void SetGuageImage(const char* pcTexture);  // on the gauge rectangle, then UpdateGauge
    void SetGuageRect(int nLeft, int nTop, int nRight, int nBottom);  // relative to the control

    // --- text ---
    void SetTextInfo(const cText::sTEXTINFO& kInfo);
    // Deletes the value text; with bUse makes one from the text info, placed by its alignment flags
    // (centre: width / 2, right: width; vertical centre: height / 2, bottom: height).
    void SetUseTextObject(bool bUse);
    void SetStringType(int nMode);  // and empties the text

    // --- value ---
    void SetDirType(int nDirection) { m_nDirection = nDirection; }
    // Raised to 0 when negative; the gauge and the text follow, the value stays (even above it), no
    // event fires.
    void SetMaxValue(float fMax);
    // Clamped to 0 .. maximum; a change fires EVENT_CHANGED, remakes the text and the gauge, then
    // fires EVENT_END at the end.
    void SetProgressPos(float fValue);
    void AddProgressPos(float fDelta) { SetProgressPos(m_fCurrent + fDelta); }
    void SetRangeAndPos(float fValue, float fMax);  // the maximum first
    // The gauge image's width: (right - left) x value / maximum, truncated (0 for a maximum of 0).
    void UpdateGauge();
    void SetStep(float fStep) { m_fStep = fStep; }

    // --- queries ---
    float GetMaxValue() const { return m_fMax; }
    float GetCurrent() const { return m_fCurrent; }
    float GetStep() const { return m_fStep; }
    int GetDirType() const { return m_nDirection; }
    int GetStringType() const { return m_nTextMode; }
    const std::wstring& GetText() const { return m_szText; }
    const CsRect& GetGuageRect() const { return m_rcGauge; }
    const cText::sTEXTINFO& GetTextInfo() const { return m_kTextInfo; }
    cSprite* GetBackImage() const { return m_pBack; }
    cSprite* GetGuageImage() const { return m_pGauge; }
    cSprite* GetFrontImage() const { return m_pFront; }
    cText* GetTextObject() const { return m_pText; }

protected:
    // The formatted text goes to the value text, when there is one.
    void ApplyText();
    cSprite* MakeImage(int x, int y, int nWidth, int nHeight, const char* pcTexture);

    cSprite* m_pBack = nullptr;   // owned
    cSprite* m_pGauge = nullptr;  // owned
    cSprite* m_pFront = nullptr;  // owned
    cText* m_pText = nullptr;     // owned; null: Render draws the text with the engine's font
    CsRect m_rcGauge;             // the full gauge area, relative to the control
    cText::sTEXTINFO m_kTextInfo;
    std::wstring m_szText;
    float m_fMax = 0.0f;
    float m_fCurrent = 0.0f;
    float m_fStep = 1.0f;  // the timer's tick length in seconds
    int m_nDirection = DIR_UP;
    int m_nTextMode = TEXT_VALUE_MAX;
};
