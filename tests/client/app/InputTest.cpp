// The application's input object: the real mouse and keyboard, and each way the start-up ends without
// them, through DirectInput's creation function and through input systems of the test's own.
#include "EngineTestSupport.h"

#include "client/app/engine/CInput.h"
#include "client/app/startup/WndProc.h"

#include "engine/input/NiDI8InputSystem.h"
#include "engine/input/NiInputStatus.h"

#include "support/d3d9/ComRef.h"
#include "support/dinput/FakeDirectInput8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app_test::BoxTexts;

// An input system answering as the test says, counting what it is asked.
class ScriptedInputSystem : public NiInputSystem
{
public:
    // The defaults describe a system on which everything succeeds, so a test changes only the
    // answer whose failure it wants to see.
    uint32_t uEnumeration = NiInputStatus::OK;
    bool bMouse = true;
    bool bKeyboard = true;
    uint32_t uUpdate = NiInputStatus::OK;
    // Counts requests, not successes: a call that is refused because bKeyboard is false is counted
    // too.
    int nKeyboardAsked = 0;
    int nReacquired = 0;

    // The mouse is made on the first call and kept in the base class's pointer, so later calls
    // return the same object. It is built on a null device, so no hardware is involved. With
    // bMouse false nothing is created and the caller gets null.
    NiInputMouse* OpenMouse() override
    {
        if (bMouse && m_spMouse == nullptr)
            m_spMouse = new NiInputMouse(nullptr);
        return bMouse ? static_cast<NiInputMouse*>(m_spMouse) : nullptr;
    }
    NiInputKeyboard* OpenKeyboard() override
    {
        ++nKeyboardAsked;
        if (bKeyboard && m_spKeyboard == nullptr)
            m_spKeyboard = new NiInputKeyboard(nullptr);
        return bKeyboard ? static_cast<NiInputKeyboard*>(m_spKeyboard) : nullptr;
    }
    uint32_t UpdateAllDevices() override { return uUpdate; }
    // Only counts the call. uUpdate keeps its value, so a system set to DEVICE_LOST goes on
    // reporting the loss after it was reacquired.
    uint32_t ReacquireDevices() override
    {
        ++nReacquired;
        return NiInputStatus::OK;
    }
    uint32_t CheckEnumerationStatus() override { return uEnumeration; }
};

// The factory is a plain function pointer and cannot carry state, so the test passes its system
// through this global. It holds no reference: the test's own NiPointer must keep the object alive
// while the factory can be called.
ScriptedInputSystem* g_pScripted = nullptr;

NiInputSystem* HandOutScripted(NiInputSystem::CreateParams*)
{
    return g_pScripted;
}

class InputTest : public app_test::EngineTest
{
protected:
    // These hooks are static and would carry over into the next test. Google Test calls TearDown
    // even after a failed ASSERT, so they are cleared on that path too, before the engine fixture
    // takes itself down.
    void TearDown() override
    {
        CInput::SetSystemFactory(nullptr);
        NiDI8InputSystem::SetCreateFunction(nullptr);
        test::FakeDirectInput8::Install(nullptr);
        app_test::EngineTest::TearDown();
    }
};

TEST_F(InputTest, FindsTheMouseAndTheKeyboardOfThisMachine)
{
    CInput kInput;
    test::MessageBoxRecorder kBoxes;
    // No factory or creation function is replaced here, so the result depends on the machine
    // having both a mouse and a keyboard.
    ASSERT_TRUE(kInput.CreateInputSystem());
    EXPECT_EQ(0u, kBoxes.Count());
    ASSERT_NE(nullptr, kInput.GetInputSystem());
    EXPECT_NE(nullptr, kInput.GetInputSystem()->GetMouse());
    EXPECT_NE(nullptr, kInput.GetInputSystem()->GetKeyboard());
    EXPECT_EQ(CInput::kDeviceFlags, kInput.GetInputSystem()->GetMouseFlags());
    EXPECT_EQ(CInput::kDeviceFlags, kInput.GetInputSystem()->GetKeyboardFlags());
    // Nothing is checked afterwards; the step shows that one update on the real devices runs
    // through.
    kInput.Update();
}

TEST_F(InputTest, WithoutDirectInputTheEngineBoxSaysSo)
{
    test::ComRef<test::FakeDirectInput8> kDI = test::ComRef<test::FakeDirectInput8>::Adopt(test::FakeDirectInput8::Create());
    test::FakeDirectInput8::Install(kDI.Get());
    // The creation function now answers E_FAIL, so start-up ends before there is any system to ask
    // for devices, and exactly one box is expected.
    test::FakeDirectInput8::createResult = E_FAIL;
    NiDI8InputSystem::SetCreateFunction(&test::FakeDirectInput8::CreateFunction);
    CInput kInput;
    test::MessageBoxRecorder kBoxes;
    EXPECT_FALSE(kInput.CreateInputSystem());
    ASSERT_EQ(1u, kBoxes.Count());
    EXPECT_EQ(L"CreateInputSystem: Creation failed.", kBoxes.Boxes()[0].text);
    EXPECT_EQ(L"NiApplication Error", kBoxes.Boxes()[0].caption);
    EXPECT_NE(0u, kBoxes.Boxes()[0].style & MB_TOPMOST);
}

TEST_F(InputTest, EachMissingPieceEndsWithItsBox)
{
    struct Case
    {
        uint32_t uEnumeration;
        bool bMouse;
        bool bKeyboard;
        const wchar_t* szBox;
        // How often the keyboard must have been requested: 0 when start-up ends earlier, 1 when
        // the keyboard itself is what is missing.
        int nKeyboardAsked;
    };
    // The cases follow the order of start-up: enumeration, mouse, keyboard. The two enumeration
    // codes differ only in the box they lead to. In the third case enumeration is OK and bMouse is
    // false, so the mouse box appears and the keyboard count stays 0; in the fourth the mouse is
    // found, the keyboard is requested once and refused.
    for (const Case& kCase : {Case{0x80000030, true, true, L"EnumerateDevices failed?", 0},
                              Case{0x80000032, true, true, L"CheckEnumerationStatus> FAILED!", 0},
                              Case{NiInputStatus::OK, false, true, L"Unable to detect mouse.", 0},
                              Case{NiInputStatus::OK, true, false, L"Unable to detect keyboard.", 1}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(kCase.szBox)));
        // A new system for each case starts the counter at zero and holds no device from the case
        // before.
        NiPointer<ScriptedInputSystem> spSystem = new ScriptedInputSystem;
        spSystem->uEnumeration = kCase.uEnumeration;
        spSystem->bMouse = kCase.bMouse;
        spSystem->bKeyboard = kCase.bKeyboard;
        g_pScripted = spSystem;
        CInput::SetSystemFactory(&HandOutScripted);
        CInput kInput;
        test::MessageBoxRecorder kBoxes;
        EXPECT_FALSE(kInput.CreateInputSystem());
        // Equality with a one-element vector also rules out a second box after the first failure.
        EXPECT_EQ(std::vector<std::wstring>{kCase.szBox}, BoxTexts(kBoxes));
        EXPECT_EQ(kCase.nKeyboardAsked, spSystem->nKeyboardAsked) << "no mouse: the keyboard is not asked";
    }
    g_pScripted = nullptr;
}

TEST_F(InputTest, ALostDeviceIsAcquiredAgainOnce)
{
    NiPointer<ScriptedInputSystem> spSystem = new ScriptedInputSystem;
    g_pScripted = spSystem;
    CInput::SetSystemFactory(&HandOutScripted);
    CInput kInput;
    ASSERT_TRUE(kInput.CreateInputSystem());
    kInput.Update();
    EXPECT_EQ(0, spSystem->nReacquired);
    // Changing only the update answer isolates the cause: the same Update call that left the count
    // at 0 now raises it to 1.
    spSystem->uUpdate = NiInputStatus::DEVICE_LOST;
    kInput.Update();
    EXPECT_EQ(1, spSystem->nReacquired);
    g_pScripted = nullptr;
}

TEST_F(InputTest, ActivatingTheWindowTakesLostDevicesBack)
{
    NiPointer<ScriptedInputSystem> spSystem = new ScriptedInputSystem;
    g_pScripted = spSystem;
    CInput::SetSystemFactory(&HandOutScripted);
    // The factory is already set when the engine is created and initialised, so the engine's own
    // input object works on the scripted system, which WndProc then reaches.
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString();
    ASSERT_TRUE(g_pEngine->Init());
    spSystem->uUpdate = NiInputStatus::DEVICE_LOST;
    // The devices are already reported lost, yet a deactivation message must leave them alone; the
    // activation that follows makes the single reacquire call.
    WndProc(Window(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(0, spSystem->nReacquired);
    WndProc(Window(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(1, spSystem->nReacquired);
    g_pScripted = nullptr;
}

} // namespace
