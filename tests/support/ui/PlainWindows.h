#pragma once
// Plain windows for tests of code that opens, closes or asks about windows by type: a window that only
// keeps the value it was opened with, and a window manager (g_pGameIF while it lives) that makes such
// windows of the types given.

#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"

#include <map>

namespace test {

class PlainWindow : public cBaseWindow
{
public:
    explicit PlainWindow(int nType) : m_nType(nType) {}
    int GetWindowType() const override { return m_nType; }
    void Destroy() override {}
    void Create(int nValue) override
    {
        if (BeginCreate())
            nOpenValue = nValue;
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}

    int nOpenValue = -1;

private:
    int m_nType;
};

template <int... TYPES> class PlainWindowManager
{
public:
    PlainWindowManager() : m_pSaved(g_pGameIF)
    {
        (Register<TYPES>(), ...);
        g_pGameIF = &m_kManager;
    }
    ~PlainWindowManager()
    {
        g_pGameIF = m_pSaved;
        for (const auto& kSaved : m_kSavedCreators)
            UI::RegisterWindowCreator(kSaved.first, kSaved.second);
    }
    PlainWindowManager(const PlainWindowManager&) = delete;
    PlainWindowManager& operator=(const PlainWindowManager&) = delete;

    PlainWindow* Window(int nType) const { return static_cast<PlainWindow*>(m_kManager.GetWindow(nType)); }
    cGameInterface& Manager() { return m_kManager; }

private:
    template <int N> static cBaseWindow* Make() { return new PlainWindow(N); }
    template <int N> void Register() { m_kSavedCreators[N] = UI::RegisterWindowCreator(N, &Make<N>); }

    cGameInterface m_kManager;
    cGameInterface* m_pSaved;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
};

} // namespace test
