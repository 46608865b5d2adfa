#pragma once
// The integer gauge: a horizontal bar whose filled length follows a value inside a range, drawn as
// one stretched image, one image cut by texture coordinates, or three images (left end, stretchable
// middle, right end), optionally with the value written over it (a count, a whole percentage or a
// percentage with three decimals) through the engine's shadowed text output (UI::IUiHost).
//
// The value NO_VALUE stands for "no value": no bar is drawn and the count shows question marks.
// Owners set the range ends and the text mode directly, then call SetBarPos.

#include "client/ui/cWindow.h"

#include <string>

class cSprite;

class cProgressBar : public cWindow
{
public:
    static constexpr int NO_VALUE = 2147483647;
    enum eDRAW_MODE : int { DRAW_THREE_PARTS = 0, DRAW_STRETCH = 1, DRAW_CUT = 2 };
    enum eTEXT_MODE : int { TEXT_NONE = 0, TEXT_COUNT = 1, TEXT_PERCENT = 2, TEXT_PERCENT_DECIMAL = 3 };

    cProgressBar() = default;
    ~cProgressBar() override;  // Delete

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_PROGRESSBAR; }
    void Delete() override;  // the three images
    using cWindow::Init;
    void Render() override;
    void ResetDevice() override;  // the base's, then the images'
    // --- its own ---
    virtual void SetAlpha(float fAlpha);  // the three images

    // The bar image (left end in mode 0) at (0, 0), leftWidth x height. Mode 0 also makes the middle
    // (1 x height) and right (rightWidth x height) images from the texture name with its character five
    // places before the end (the one before ".tga") replaced by '2' and '3': "Bar1.tga" gives
    // "Bar2.tga" and "Bar3.tga". A name shorter than that gets no middle or right image.
    void Init(cWindow* pParent, int nDrawMode, int x, int y, int nWidth, int nHeight, int nLeftWidth,
              int nRightWidth, const char* pcTexture, bool bScale);
    // False (nothing done) when the value and both range ends are those of the last update. Otherwise
    // the value is clamped into the range and the bar length follows; true.
    bool SetBarPos(int nValue);
    void SetColor(float r, float g, float b);  // all three images
    // Render with the images offset by (x, y) and the text placed from the point (x, y) instead of the
    // bar's position (the progress element of a rich-text line draws it this way).
    void RenderAt(int x, int y);
    // The text of the text mode for the last update (empty for mode 0 and unknown modes).
    std::wstring MakeText() const;

    int GetValue() const { return m_nValue; }
    int GetBarLength() const { return m_nBarLength; }
    float GetFillFactor() const { return m_fFillFactor; }
    int GetDrawMode() const { return m_nDrawMode; }
    cSprite* GetBarImage() const { return m_pBar; }
    cSprite* GetMiddleImage() const { return m_pMiddle; }
    cSprite* GetRightImage() const { return m_pRight; }

    // --- owner fields ---
    int m_nTextMode = TEXT_NONE;
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;

private:
    // Images at the offset (x, y) from their own position; the text centred from the point (tx, ty).
    void Draw(int x, int y, int tx, int ty);
    void DrawBar(int x, int y);

    cSprite* m_pBar = nullptr;     // owned; the left end in mode 0
    cSprite* m_pMiddle = nullptr;  // owned; mode 0 only
    cSprite* m_pRight = nullptr;   // owned; mode 0 only
    int m_nDrawMode = DRAW_THREE_PARTS;
    int m_nLeftWidth = 0;
    int m_nRightWidth = 0;
    int m_nLastMin = 0;
    int m_nLastMax = 1;
    int m_nValue = 0;
    int m_nBarLength = 0;
    float m_fFillFactor = 0.0f;
};
