#pragma once
// A small game window for the window base and manager tests: a background without texture, a recorded
// trail of the hooks the manager calls, answers the test sets, and a face of one colour that the
// drawing tests give it.

#include "client/ui/cBaseWindow.h"
#include "client/ui/cSprite.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class StubWindow : public cBaseWindow
{
public:
    // Every stub appends "<type>.<sub> <hook>" here; tests clear it.
    static inline std::vector<std::string> s_kTrail;
    // The type id the next constructed stub answers (the factory hook's creators set it).
    static inline int s_nNextType = 1;

    // Stubs alive now (the manager must delete every window it made).
    static inline int s_nAlive = 0;

    StubWindow() : m_nType(s_nNextType) { ++s_nAlive; }
    ~StubWindow() override
    {
        DeleteScript();
        --s_nAlive;
    }

    int GetWindowType() const override { return m_nType; }
    bool BindContents() override
    {
        m_nSubIDWhenBound = GetSubID();
        m_bBound = true;
        return true;
    }
    void Destroy() override
    {
        Record("Destroy");
        DeleteScript();
    }
    void Create(int nValue) override
    {
        if (!BeginCreate())
            return;
        ++m_nCreates;
        m_nOpenValue = nValue;
        InitScript(nullptr, m_kRect.left, m_kRect.top, m_kRect.right - m_kRect.left, m_kRect.bottom - m_kRect.top,
                   m_bMovableWindow, 0, 0, false);
    }
    void Update(float*) override
    {
        Record("Update");
        if (m_bCloseInUpdate)
            Close(false);
    }
    int Update_ForMouse() override
    {
        Record("Mouse");
        return m_nMouseAnswer >= 0 ? m_nMouseAnswer : cBaseWindow::Update_ForMouse();
    }
    int Update_ForMouse_Disable() override
    {
        Record("MouseDisabled");
        return m_nMouseAnswer >= 0 ? m_nMouseAnswer : cBaseWindow::Update_ForMouse();
    }
    void Render() override
    {
        Record("Render");
        if (m_pFace)
            m_pFace->Render();
    }
    void ResetDevice() override { Record("ResetDevice"); }
    void OnMouseOutWindow() override
    {
        Record("MouseOut");
        cBaseWindow::OnMouseOutWindow();
    }
    void OnDie() override { Record("Die"); }
    void OnUnlockAll() override { Record("Unlock"); }
    void OnFlowChange() override { Record("Flow"); }
    void RefreshKeyLabels() override { Record("Keys"); }
    void OnSetFocus() override { Record("SetFocus"); }
    void OnKillFocus() override { Record("KillFocus"); }
    bool OnLButtonUp(CsPoint) override { Record("LUp"); return m_bAnswer; }
    bool OnRButtonUp(CsPoint) override { Record("RUp"); return m_bAnswer; }
    bool OnLButtonDown(CsPoint) override { Record("LDown"); return m_bAnswer; }
    bool OnDropIcon(int, int, int) override { Record("Drop"); return m_bAnswer; }
    bool OnPressIcon(int, int, int) override { Record("PressIcon"); return m_bAnswer; }
    bool OnHotKey(int) override { Record("HotKey"); return m_bAnswer; }
    bool OnEscape() override { Record("Escape"); return m_bAnswer; }
    bool OnEnterKey() override { Record("Enter"); return m_bAnswer; }
    void PlayOpenSound() override { Record("OpenSound"); }
    void PlayCloseSound() override { Record("CloseSound"); }

    // Render draws an opaque rectangle of this colour at (x, y), w x h screen pixels.
    void Paint(int x, int y, int w, int h, float r, float g, float b)
    {
        m_pFace = std::make_unique<cSprite>();
        m_pFace->InitColor(nullptr, x, y, w, h, r, g, b, 1.0f, false);
    }
    std::unique_ptr<cSprite> m_pFace;

    void Record(const char* pcWhat) const
    {
        s_kTrail.push_back(std::to_string(m_nType) + "." + std::to_string(GetSubID()) + " " + pcWhat);
    }

    // Set by tests.
    CsRect m_kRect{0, 0, 100, 100};
    bool m_bMovableWindow = false;
    int m_nMouseAnswer = -1;  // -1: the base mouse pass
    bool m_bAnswer = false;   // the answer of the bool hooks
    bool m_bCloseInUpdate = false;

    // Seen.
    int m_nCreates = 0;
    int m_nOpenValue = -1;
    bool m_bBound = false;
    int m_nSubIDWhenBound = -1;

private:
    int m_nType;
};

} // namespace test
