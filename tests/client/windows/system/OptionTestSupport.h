#pragma once
// The fixture of the option hub's and pages' tests: the system group's fixture (fonts, cursor, window
// manager, printed codes, the player's tamer "Taichi" and partner "Koromon" in the character seam's fake)
// with the settings (default key bindings; music, ambient and effect sound on at 0.6, 0.8 and 0.9), the
// game input (hot keys blocked, so a key message only sets the last message and the modifier), the
// tooltips and the sound manager over the recording audio system. Window 70 is a stub page whose items a
// test fills and which counts its item changes; the manager is made again with a fixed window that counts
// the keys offered to it and its key label refreshes.

#include "NamingTestSupport.h"

#include "support/client/RecordingAudioSystem.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/cResist.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGameInput.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/option/cOptionBase.h"

#include <functional>
#include <memory>
#include <string>

namespace test {

// Window 70 while the tests run: InitBase, then the items the test's filler adds.
class StubOptionPage : public cOptionBase
{
public:
    static constexpr int kWindowType = WT_OPTION_GRAPHIC;
    static std::function<void(cOptionBase&)> s_fnFill;

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void OnItemChanged(sOP_BASE* pItem) override
    {
        ++nChanges;
        pLastChanged = pItem;
    }

    int nChanges = 0;
    sOP_BASE* pLastChanged = nullptr;
};

// A fixed window of the manager (made with it, shown) that uses no key and counts the keys and the key
// label refreshes the manager hands it.
class KeyCountingWindow : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_CASHSHOP_BUTTON;

    int GetWindowType() const override { return kWindowType; }
    void Create(int) override { BeginCreate(); }
    void Destroy() override {}
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
    bool OnHotKey(int) override
    {
        ++nHotKeys;
        return false;
    }
    void RefreshKeyLabels() override { ++nRefreshes; }

    int nHotKeys = 0;
    int nRefreshes = 0;
};

class OptionTest : public NamingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a window of the manager as its class.
    template <class T> T* Open(int nType = T::kWindowType)
    {
        return dynamic_cast<T*>(g_pGameIF->OpenWindow(nType, 0, 0, true));
    }
    // A primary click at the centre of a control, over frames of the window's mouse pass.
    void ClickControl(const cWindow& kControl, cBaseWindow& kWindow)
    {
        Click(Centre(kControl), [&kWindow] { return kWindow.Update_ForMouse(); });
    }
    // A key message (scan code in bits 16-23) through the game input, then offered by the manager; true
    // when a window used it.
    bool Key(uint32_t uMessage, uint32_t uKey, uint32_t uScan = 0);
    // Whether a UI sound of the table was played.
    bool Played(int nSound) const;
    // The file the music plays, without its folder; empty without music.
    static std::string Music();

    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<cGameInput> m_pInput;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    NiPointer<FakeAudioSystem> m_spAudio;
    KeyCountingWindow* m_pCounter = nullptr;  // the manager's

private:
    NiAudioSystem* m_pSavedAudio = nullptr;
    UI::WindowCreator m_pSavedPage = nullptr;
    UI::WindowCreator m_pSavedCounter = nullptr;
};

} // namespace test
