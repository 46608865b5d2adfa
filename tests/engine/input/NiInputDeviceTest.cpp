// Devices and action maps on scripted buffered elements: mouse buttons and wheel, keyboard keys and
// modifiers, the game pad's D-pad and sticks, and the action data they queue.

#include "InputTestSupport.h"

#include "engine/input/NiInputDI8Keyboard.h"

#include <gtest/gtest.h>

using test::FakeDirectInputDevice8;
using test::FakeInputSetup;

namespace {

constexpr DWORD kDown = 0x80;
constexpr DWORD kButton0 = 12;
constexpr DWORD kWheel = 8;

}  // namespace

TEST(NiInputDI8Mouse, ClickWithinOneUpdateEndsReleasedAndWheelResets)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* fake = setup.DI().AddMouse();
    NiInputSystemPtr system = setup.Create();
    NiInputMouse* mouse = system->OpenMouse();
    ASSERT_NE(mouse, nullptr);
    fake->QueueElement(kButton0, kDown);
    fake->QueueElement(kButton0, 0);
    fake->QueueElement(kWheel, 120);
    EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK);
    EXPECT_FALSE(mouse->ButtonIsDown(0));
    EXPECT_TRUE(mouse->ButtonWentUp(0));
    EXPECT_FALSE(mouse->ButtonWentDown(0));
    EXPECT_EQ(mouse->GetPositionDelta(NiInputMouse::AXIS_WHEEL), 120);
    system->UpdateAllDevices();
    EXPECT_EQ(mouse->GetPositionDelta(NiInputMouse::AXIS_WHEEL), 0);
    EXPECT_FALSE(mouse->ButtonWentUp(0));
}

TEST(NiInputDI8Keyboard, ModifiersReachTheMouseAndCapsLockToggles)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* keys = setup.DI().AddKeyboard();
    setup.DI().AddMouse();
    NiInputSystemPtr system = setup.Create();
    NiInputKeyboard* keyboard = system->OpenKeyboard();
    NiInputMouse* mouse = system->OpenMouse();
    ASSERT_TRUE(keyboard && mouse);
    keys->QueueElement(DIK_LSHIFT, kDown);
    keys->QueueElement(DIK_CAPITAL, kDown);
    keys->QueueElement(DIK_CAPITAL, 0);
    keys->QueueElement(0x01 + 0x80 /* no key code */, kDown);
    system->UpdateAllDevices();
    EXPECT_TRUE(keyboard->KeyWentDown(42));
    EXPECT_EQ(keyboard->GetModifiers(), NiInputKeyboard::MOD_LSHIFT);
    EXPECT_EQ(mouse->GetModifiers(), 1u << 14);
    EXPECT_TRUE(keyboard->GetCapsLock());
    EXPECT_FALSE(keyboard->KeyIsDown(0));
    keys->QueueElement(DIK_LSHIFT, 0);
    keys->QueueElement(DIK_CAPITAL, kDown);
    system->UpdateAllDevices();
    EXPECT_TRUE(keyboard->KeyWentUp(42));
    EXPECT_EQ(mouse->GetModifiers(), 1u << 16) << "caps lock held: keyboard bit 8";
    EXPECT_FALSE(keyboard->GetCapsLock());
    EXPECT_EQ(NiInputDI8Keyboard::GetKeyCode(0x56), 84);
    EXPECT_EQ(NiInputDI8Keyboard::GetKeyCode(0xED), 144);
    EXPECT_EQ(NiInputDI8Keyboard::GetKeyCode(0x54), 0);
}

TEST(NiInputDI8GamePad, DPadSticksAndLoss)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* fake = setup.DI().AddGamePad();
    NiInputSystemPtr system = setup.Create();
    NiInputGamePad* pad = system->GetGamePad(0);
    ASSERT_NE(pad, nullptr);
    struct DPadCase {
        DWORD pov;
        uint32_t down;  // mask of up, down, left, right
    };
    const DPadCase dpad[] = {{0, 0x1}, {4500, 0x9}, {9000, 0x8}, {13500, 0xA}, {18000, 0x2},
                             {22500, 0x6}, {27000, 0x4}, {31500, 0x5}, {0xFFFFFFFF, 0x0}};
    for (const DPadCase& c : dpad) {
        fake->QueueElement(0, c.pov, 8);
        EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK);
        EXPECT_EQ(pad->GetButtonsDown() & 0xF, c.down) << c.pov;
    }
    struct StickCase {
        DWORD data;
        int32_t value;
    };
    const StickCase sticks[] = {{10, 0}, {static_cast<DWORD>(-10), 0}, {100, 100}, {static_cast<DWORD>(-100), -100}};
    for (const StickCase& c : sticks) {
        fake->QueueElement(0, c.data, 0);
        system->UpdateAllDevices();
        EXPECT_EQ(pad->GetAxis(0).value, c.value) << static_cast<int32_t>(c.data);
    }
    pad->SetInvertedAxes(1);
    fake->QueueElement(0, 100, 0);
    system->UpdateAllDevices();
    EXPECT_EQ(pad->GetAxis(0).value, -100) << "inverted axis";

    fake->QueueElement(0, 1, 19);  // "A"
    system->UpdateAllDevices();
    EXPECT_TRUE(pad->GetButton(NiInputGamePad::BUTTON_A).pressed);

    fake->acquireResult = DIERR_UNPLUGGED;
    EXPECT_EQ(pad->UpdateDevice(), NiInputStatus::GAMEPAD_ACQUIRE_FAILED);
    EXPECT_EQ(pad->GetState(), NiInputDevice::STATE_LOST);
}

TEST(NiInputActionMap, KeyActionsReportAndRecycleTheirRecords)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* keys = setup.DI().AddKeyboard();
    NiInputSystemPtr system = setup.Create();
    ASSERT_NE(system->OpenKeyboard(), nullptr);
    NiInputActionMapPtr map = new NiInputActionMap;
    map->AddAction(new NiInputAction(7, 0x20000000 + 30));
    NiInputAction* duplicate = new NiInputAction(8, 0x20000000 + 30);
    map->AddAction(duplicate);
    NiInputAction* held = new NiInputAction(9, 0x20000000 + 31, NiInputAction::CONTINUOUS);
    map->AddAction(held);
    EXPECT_EQ(system->SetActionMap(map), NiInputStatus::MAP_KEYBOARD_FAILED) << "the duplicate collides";
    EXPECT_EQ(duplicate->GetMapResult(), 0u);
    EXPECT_EQ(held->GetMapResult(), NiInputAction::MAPPED);
    EXPECT_EQ(system->SetActionMap(map), NiInputStatus::OK) << "the same map again";

    keys->QueueElement(0x1E, kDown);
    system->UpdateActionMap();
    ASSERT_EQ(system->GetActionDataCount(), 2u);  // the press and the continuous action
    NiActionData* first = system->PopActionData();
    EXPECT_EQ(first->m_uiAppData, 7u);
    EXPECT_EQ(first->m_iValue, 255);
    system->ReleaseActionData();
    system->UpdateActionMap();
    EXPECT_EQ(system->GetActionDataCount(), 1u) << "held key: only the continuous action";
    system->ReleaseActionData();
    keys->QueueElement(0x1E, 0);
    system->UpdateActionMap();
    ASSERT_EQ(system->GetActionDataCount(), 2u);
    EXPECT_EQ(system->GetFirstActionData()->m_iValue, 0);
    system->ReleaseActionData();
    EXPECT_EQ(system->GetActionDataPool()->GetBlockCount(), 1u) << "popped records come back";

    for (int i = 0; i < 9; ++i) {
        system->QueueActionData(system->GetKeyboard(), 1, 0, 0, 0);
    }
    EXPECT_EQ(system->GetActionDataPool()->GetBlockCount(), 2u);
    EXPECT_EQ(system->GetActionDataPool()->GetBlockSize(1), 16u);
    EXPECT_EQ(system->SetActionMap(nullptr), NiInputStatus::OK);
    EXPECT_EQ(system->GetActionDataPool(), nullptr);
}

TEST(NiInputActionMap, MouseRangeActionReportsEnteringAndLeaving)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* fake = setup.DI().AddMouse();
    NiInputSystemPtr system = setup.Create();
    ASSERT_NE(system->OpenMouse(), nullptr);
    NiInputActionMapPtr map = new NiInputActionMap;
    NiInputAction* x = new NiInputAction(1, 0x40000001, NiInputAction::RANGE | NiInputAction::BOOLEAN);
    x->SetRange(5, 100);
    map->AddAction(x);
    ASSERT_EQ(system->SetActionMap(map), NiInputStatus::OK);
    const struct {
        DWORD motion;
        int reports;
        int32_t value;
    } steps[] = {{3, 0, 0}, {6, 1, 1}, {50, 0, 0}, {0, 1, 0}};
    for (const auto& step : steps) {
        if (step.motion) {
            fake->QueueElement(0, step.motion);
        }
        system->UpdateActionMap();
        ASSERT_EQ(system->GetActionDataCount(), static_cast<uint32_t>(step.reports)) << step.motion;
        if (step.reports) {
            EXPECT_EQ(system->GetFirstActionData()->m_iValue, step.value);
        }
        system->ReleaseActionData();
    }
}
