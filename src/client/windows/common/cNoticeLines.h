#pragma once
// The two centre-screen notice panels (g_pNoticeLines[0] and [1]): a stack of at most five short lines
// that disappear six seconds after they last became the newest, the newest in large type on a
// translucent strip, older ones above it in small type. Panel 0 shows the message table's type-2 texts
// and steps back (drawn fainter) while panel 1, which shows its type-5 texts, has lines. Main thread only.

#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"

#include <deque>
#include <list>
#include <memory>

class cNoticeLines
{
public:
    static constexpr int LINE_COUNT = 5;
    static constexpr int TEXT_LENGTH = 222;        // characters of a line's text, terminator included
    static constexpr float LINE_TIME = 6.0f;       // seconds a line shows after it became the newest
    static constexpr int STRIP_WIDTH = 750;
    static constexpr int STRIP_LINE_HEIGHT = 30;   // per parsed line of the newest entry
    static constexpr int STRIP_TOP = 167;
    static constexpr int FIRST_ENTRY_TOP = 170;
    static constexpr int ENTRY_STEP = 20;

    struct sLINE
    {
        float fTime = 0.0f;
        wchar_t szText[TEXT_LENGTH] = {};
        cStringList kLines;
    };

    // The global initialisation and shutdown of both panels.
    static void CreatePanels();
    static void DestroyPanels();

    cNoticeLines() = default;
    ~cNoticeLines();
    cNoticeLines(const cNoticeLines&) = delete;
    cNoticeLines& operator=(const cNoticeLines&) = delete;

    // Five free records, no last text, count -1, the strip created.
    void Init(int nKind);
    // Shows a text as the newest line; the newest text again only restarts its time.
    void AddLine(const wchar_t* szText);
    // Counts the lines down by the frame time and drops the ones whose time ran out.
    void Update(float fDeltaTime);
    // Draws the panel, at most once per frame (it may be asked twice).
    void Render();
    // Lets every line disappear at the next update.
    void ExpireAll();

    int GetKind() const { return m_nKind; }
    int GetCount() const { return m_nCount; }
    bool HasLines() const { return !m_kShown.empty(); }
    const wchar_t* GetLastText() const { return m_szLastText; }
    const std::list<sLINE*>& GetShownLines() const { return m_kShown; }  // newest first

    // What Render draws: the strip's height and alpha, and the entries' alpha (the newest line's time
    // and the other panel's lines decide them).
    int GetStripHeight() const;
    float GetStripAlpha() const;
    float GetEntryAlpha() const;

private:
    // Copies the text (cut to fit) and parses it at the given point size.
    static void BuildText(sLINE& kLine, const wchar_t* szText, int nPointSize);
    // True while panel 0 steps back behind panel 1's lines.
    bool IsSteppedBack() const;
    // The entries, newest lowest, centred on the design screen's middle.
    void RenderLines(int nDesignWidth);

    int m_nKind = 0;
    int m_nCount = -1;
    wchar_t m_szLastText[TEXT_LENGTH] = {};
    sLINE m_aRecords[LINE_COUNT];
    std::deque<sLINE*> m_kFree;
    std::list<sLINE*> m_kShown;
    std::unique_ptr<cSprite> m_pStrip;
    double m_dDrawnTime = -1.0;  // the game time of the frame last drawn
};

// Panel 0 and panel 1; null outside CreatePanels .. DestroyPanels.
extern cNoticeLines* g_pNoticeLines[2];
