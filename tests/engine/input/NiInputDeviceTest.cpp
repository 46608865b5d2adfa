// Devices and action maps on scripted buffered elements: mouse buttons and wheel, keyboard keys and
// modifiers, the game pad's D-pad and sticks, and the action data they queue.

#include "InputTestSupport.h"

#include "engine/input/NiInputDI8Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::FakeDirectInputDevice8;
using test::FakeInputSetup;

namespace {

// DirectInput marks a pressed button or key by the high bit of the element's data byte, so 0x80 is
// a press and 0 a release.
constexpr DWORD kDown = 0x80;
// Mouse elements are identified by their byte offset in DIMOUSESTATE: three 4-byte axes come
// first, so the wheel sits at 8 and the first button at 12.
constexpr DWORD kButton0 = 12;
constexpr DWORD kWheel = 8;

}  // namespace

// The button is up both before and after the update, yet the release is still reported. The edge
// therefore comes from the buffered elements, with the last one winning, and not from comparing
// the state at the two ends.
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
    // An update without elements still has work to do: it clears the wheel delta and the release
    // edge, which belong to a single update.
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
    // This element must be dropped. If its missing key code were stored as 0, the check of key 0
    // below would find that key down.
    keys->QueueElement(0x01 + 0x80 /* no key code */, kDown);
    system->UpdateAllDevices();
    EXPECT_TRUE(keyboard->KeyWentDown(42));
    // The exact comparison also shows that caps lock leaves no modifier bit once its key is up.
    // The bit follows the held key, while GetCapsLock keeps the toggle.
    EXPECT_EQ(keyboard->GetModifiers(), NiInputKeyboard::MOD_LSHIFT);
    // The mouse carries the keyboard's modifiers shifted left by 8, so left shift moves from bit 6
    // to bit 14.
    EXPECT_EQ(mouse->GetModifiers(), 1u << 14);
    EXPECT_TRUE(keyboard->GetCapsLock());
    EXPECT_FALSE(keyboard->KeyIsDown(0));
    keys->QueueElement(DIK_LSHIFT, 0);
    // A second press without a release turns the toggle off again while the key is held, so the
    // toggle and the modifier bit disagree on purpose in the checks below.
    keys->QueueElement(DIK_CAPITAL, kDown);
    system->UpdateAllDevices();
    EXPECT_TRUE(keyboard->KeyWentUp(42));
    EXPECT_EQ(mouse->GetModifiers(), 1u << 16) << "caps lock held: keyboard bit 8";
    EXPECT_FALSE(keyboard->GetCapsLock());
    // Key codes are not simply scan codes: 0x56 is 86 but maps to 84, while scan code 0x54, which
    // is 84, has no key and gives 0.
    EXPECT_EQ(NiInputDI8Keyboard::GetKeyCode(0x56), 84);
    EXPECT_EQ(NiInputDI8Keyboard::GetKeyCode(0xED), 144);
    EXPECT_EQ(NiInputDI8Keyboard::GetKeyCode(0x54), 0);
}

TEST(NiInputDI8GamePad, DPadSticksAndLoss)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* fake = setup.DI().AddGamePad();
    NiInputSystemPtr system = setup.Create();
    // A pad can be fetched right after Create, unlike the keyboard and mouse, which these tests
    // open explicitly.
    NiInputGamePad* pad = system->GetGamePad(0);
    ASSERT_NE(pad, nullptr);
    struct DPadCase {
        DWORD pov;
        uint32_t down;  // mask of up, down, left, right
    };
    // The hat reports hundredths of a degree clockwise from up, and 0xFFFFFFFF when centred. A
    // diagonal sets two bits: 4500 gives up (0x1) plus right (0x8), which is 0x9. Each case must
    // also clear the bits of the one before.
    const DPadCase dpad[] = {{0, 0x1}, {4500, 0x9}, {9000, 0x8}, {13500, 0xA}, {18000, 0x2},
                             {22500, 0x6}, {27000, 0x4}, {31500, 0x5}, {0xFFFFFFFF, 0x0}};
    for (const DPadCase& c : dpad) {
        // The offset is 0 for every pad element. The third argument tells the controls apart: 0 is
        // the first axis, 8 the D-pad and 19 button A.
        fake->QueueElement(0, c.pov, 8);
        EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK);
        EXPECT_EQ(pad->GetButtonsDown() & 0xF, c.down) << c.pov;
    }
    struct StickCase {
        DWORD data;
        int32_t value;
    };
    // Small deflections fall into a dead zone and read as 0. Values beyond it pass through
    // unscaled, so 100 stays 100.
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

    // For pad buttons a data value of 1 counts as a press, just as 0x80 does in the action map
    // test below.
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
    // A semantic is a device base plus a control: 0x20000000 selects the keyboard and 30 is the
    // key code of scan code 0x1E, which is queued below.
    map->AddAction(new NiInputAction(7, 0x20000000 + 30));
    NiInputAction* duplicate = new NiInputAction(8, 0x20000000 + 30);
    map->AddAction(duplicate);
    NiInputAction* held = new NiInputAction(9, 0x20000000 + 31, NiInputAction::CONTINUOUS);
    map->AddAction(held);
    // A collision does not undo the whole map: the first action on the key and the later,
    // unrelated one stay mapped. Only the first call reports the failure, so its status has to be
    // checked there.
    EXPECT_EQ(system->SetActionMap(map), NiInputStatus::MAP_KEYBOARD_FAILED) << "the duplicate collides";
    EXPECT_EQ(duplicate->GetMapResult(), 0u);
    EXPECT_EQ(held->GetMapResult(), NiInputAction::MAPPED);
    EXPECT_EQ(system->SetActionMap(map), NiInputStatus::OK) << "the same map again";

    keys->QueueElement(0x1E, kDown);
    system->UpdateActionMap();
    ASSERT_EQ(system->GetActionDataCount(), 2u);  // the press and the continuous action
    // Popping takes the record off the queue, but it stays readable until ReleaseActionData, so
    // its fields are checked before that call.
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

    // Nine records outstanding at once do not fit in the pool's first block, so a second one of 16
    // records is added.
    for (int i = 0; i < 9; ++i) {
        system->QueueActionData(system->GetKeyboard(), 1, 0, 0, 0);
    }
    EXPECT_EQ(system->GetActionDataPool()->GetBlockCount(), 2u);
    EXPECT_EQ(system->GetActionDataPool()->GetBlockSize(1), 16u);
    // Clearing the map also destroys the pool, even with the nine records still queued, so no
    // record pointer may be used afterwards.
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
    // Motion counts per update and is not summed: 3 lies below the range, 6 enters it and 50 stays
    // inside. The last step leaves it only because the delta falls back to 0; a running total of
    // 59 would still be inside.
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

TEST(NiInputDI8GamePad, AcquireLossThroughTheSystemUpdate)
{
    struct Case {
        HRESULT acquire;
        uint32_t status;
        int32_t state;
    };
    // The three device-loss codes mark the pad as lost. Another failure such as E_FAIL changes the
    // status but leaves the state ready, and S_FALSE is a success code, which DirectInput returns
    // for a device that is already acquired.
    const Case cases[] = {
        {DIERR_INPUTLOST, NiInputStatus::GAMEPAD_ACQUIRE_FAILED, NiInputDevice::STATE_LOST},
        {DIERR_NOTACQUIRED, NiInputStatus::GAMEPAD_ACQUIRE_FAILED, NiInputDevice::STATE_LOST},
        {static_cast<HRESULT>(DIERR_UNPLUGGED), NiInputStatus::GAMEPAD_ACQUIRE_FAILED, NiInputDevice::STATE_LOST},
        {E_FAIL, NiInputStatus::INVALID_DEVICE, NiInputDevice::STATE_READY},
        {S_FALSE, NiInputStatus::OK, NiInputDevice::STATE_READY},
    };
    for (const Case& c : cases) {
        // Each case gets a new system, so a lost state cannot carry over into the next one.
        FakeInputSetup setup;
        FakeDirectInputDevice8* fake = setup.DI().AddGamePad();
        NiInputSystemPtr system = setup.Create();
        NiInputGamePad* pad = system->GetGamePad(0);
        ASSERT_NE(pad, nullptr);
        fake->acquireResult = c.acquire;
        EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK)
            << std::hex << c.acquire << ": only keyboard and mouse losses make the update fail";
        EXPECT_EQ(pad->GetLastStatus(), c.status) << std::hex << c.acquire;
        EXPECT_EQ(pad->GetState(), c.state) << std::hex << c.acquire;
        // No explicit reacquire is needed: the next system update tries the acquire again and
        // restores both status and state.
        fake->acquireResult = DI_OK;
        EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK);
        EXPECT_EQ(pad->GetLastStatus(), NiInputStatus::OK);
        EXPECT_EQ(pad->GetState(), NiInputDevice::STATE_READY) << "a successful acquire makes the pad ready again";
    }
}

namespace {

// What the system queued since the last release, as "appData:value ..."; then releases them.
std::string TakeReports(NiInputSystem& system)
{
    std::string reports;
    // Walking the queue leaves the records in place, so the text must be complete before the
    // release hands them back. An empty queue gives an empty string.
    for (NiActionData* data = system.GetFirstActionData(); data; data = system.GetNextActionData()) {
        reports += (reports.empty() ? "" : " ") + std::to_string(data->m_uiAppData) + ":" +
                   std::to_string(data->m_iValue);
    }
    system.ReleaseActionData();
    return reports;
}

}  // namespace

TEST(NiInputActionMap, GamePadButtonAndStickActions)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* fake = setup.DI().AddGamePad();
    setup.DI().AddGamePad();  // a second pad on port 1 that stays idle
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system->GetGamePad(0) && system->GetGamePad(1));
    const uint32_t padId = system->GetGamePad(0)->GetInfo()->GetDeviceID();

    NiInputActionMapPtr map = new NiInputActionMap;
    const uint32_t semanticA = 0x10000100 + NiInputGamePad::BUTTON_A;
    const uint32_t semanticB = 0x10000100 + NiInputGamePad::BUTTON_B;
    map->AddAction(new NiInputAction(1, semanticA));
    // The same button may be mapped several times when the device IDs differ. This action is bound
    // to the idle pad, so its number 2 never appears in the reports.
    NiInputAction* otherPad = new NiInputAction(2, semanticA, NiInputAction::USE_DEVICE_ID);
    otherPad->SetDeviceID(system->GetGamePad(1)->GetInfo()->GetDeviceID());
    map->AddAction(otherPad);
    NiInputAction* thisPad = new NiInputAction(3, semanticA, NiInputAction::USE_DEVICE_ID);
    thisPad->SetDeviceID(padId);
    map->AddAction(thisPad);
    NiInputAction* chord = new NiInputAction(4, semanticB, NiInputAction::USE_MODIFIERS);
    // The third argument is a mask of pad buttons, so A is given as a bit and not as its button
    // number.
    chord->SetModifiers(0, 0, 1u << NiInputGamePad::BUTTON_A);  // B while A is held
    map->AddAction(chord);
    map->AddAction(new NiInputAction(5, 0x10000100 + NiInputGamePad::DPAD_DOWN, NiInputAction::BOOLEAN));
    map->AddAction(new NiInputAction(6, 0x10000001));  // stick 1 horizontal: axis 0
    NiInputAction* vertical = new NiInputAction(7, 0x10000002, NiInputAction::RANGE | NiInputAction::BOOLEAN);
    vertical->SetRange(50, 100);
    map->AddAction(vertical);
    map->AddAction(new NiInputAction(8, 0x10000005));  // accepted without a control: never reports
    ASSERT_EQ(system->SetActionMap(map), NiInputStatus::OK);

    struct Element {
        UINT_PTR appValue;
        DWORD data;
    };
    struct Step {
        const char* what;
        std::vector<Element> elements;
        const char* reports;
    };
    const DWORD kNoDirection = 0xFFFFFFFF;
    // The steps build on each other and their order matters. Reports follow the order in which the
    // actions were added. Releasing A and B together yields no "4:0", because the chord's modifier
    // is gone by then. A plain button reports 255 and a BOOLEAN one 1. A stick keeps its position
    // between updates, so "nothing new" reports nothing, unlike mouse motion, which falls back to
    // 0.
    const Step steps[] = {
        {"A pressed", {{19, 0x80}}, "1:255 3:255"},
        {"B while A is held", {{20, 0x80}}, "4:255"},
        {"both released", {{19, 0}, {20, 0}}, "1:0 3:0"},
        {"B alone: the chord needs A", {{20, 0x80}}, ""},
        {"B released", {{20, 0}}, ""},
        {"D-pad down", {{8, 18000}}, "5:1"},
        {"D-pad centred", {{8, kNoDirection}}, "5:0"},
        {"stick 1 right", {{0, 100}}, "6:100"},
        {"nothing new", {}, ""},
        {"stick 1 up into the range", {{1, 80}}, "7:1"},
        {"further inside the range", {{1, 100}}, ""},
        {"stick 1 centred", {{1, 0}}, "7:0"},
        {"stick 1 back", {{0, 0}}, "6:0"},
    };
    for (const Step& step : steps) {
        for (const Element& element : step.elements) {
            fake->QueueElement(0, element.data, element.appValue);
        }
        EXPECT_EQ(system->UpdateActionMap(), NiInputStatus::OK) << step.what;
        EXPECT_EQ(TakeReports(*system), step.reports) << step.what;
    }
}

TEST(NiInputActionMap, KeyboardActionsWithModifiers)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* keys = setup.DI().AddKeyboard();
    NiInputSystemPtr system = setup.Create();
    ASSERT_NE(system->OpenKeyboard(), nullptr);
    NiInputActionMapPtr map = new NiInputActionMap;
    NiInputAction* shifted = new NiInputAction(1, 0x20000000 + 30, NiInputAction::USE_MODIFIERS);
    shifted->SetModifiers(NiInputKeyboard::MOD_LSHIFT, 0, 0);
    map->AddAction(shifted);
    map->AddAction(new NiInputAction(2, 0x20000000 + 30));  // the same key without modifiers: no collision
    NiInputAction* again = new NiInputAction(3, 0x20000000 + 30, NiInputAction::USE_MODIFIERS);
    again->SetModifiers(NiInputKeyboard::MOD_LSHIFT, 0, 0);
    // Key and modifiers together decide a collision, so this action clashes with the first one but
    // not with the plain one.
    map->AddAction(again);
    EXPECT_EQ(system->SetActionMap(map), NiInputStatus::MAP_KEYBOARD_FAILED) << "the same key and modifiers";
    EXPECT_EQ(shifted->GetMapResult(), NiInputAction::MAPPED);
    EXPECT_NE(again->GetMapResult(), NiInputAction::MAPPED);

    keys->QueueElement(0x1E, kDown);
    system->UpdateActionMap();
    EXPECT_EQ(TakeReports(*system), "2:255") << "no shift held";
    // The key is released before shift goes down, so that the later press is a new edge under the
    // modifier.
    keys->QueueElement(0x1E, 0);
    system->UpdateActionMap();
    EXPECT_EQ(TakeReports(*system), "2:0");
    keys->QueueElement(DIK_LSHIFT, kDown);
    system->UpdateActionMap();
    // Shift alone reports nothing: it only qualifies the action on the other key and has no action
    // of its own.
    EXPECT_EQ(TakeReports(*system), "");
    keys->QueueElement(0x1E, kDown);
    system->UpdateActionMap();
    // An action without USE_MODIFIERS ignores held modifiers, so the shifted action does not
    // replace it.
    EXPECT_EQ(TakeReports(*system), "1:255 2:255") << "shift held: both apply";
}
