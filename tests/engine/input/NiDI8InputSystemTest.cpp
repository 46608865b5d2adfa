// The DirectInput 8 system through the scripted DirectInput: creation, enumeration, opening and the
// status codes of each failing step.

#include "InputTestSupport.h"

#include "support/d3d9/RendererTestSupport.h"

#include "engine/input/NiDI8InputDeviceInfo.h"
#include "engine/input/NiInputDI8GamePad.h"

#include <gtest/gtest.h>

#include <cstring>

using test::FakeDirectInput8;
using test::FakeDirectInputDevice8;
using test::FakeInputSetup;

TEST(NiDI8InputSystem, CreateRefusesBaseParametersAndMissingWindow)
{
    FakeInputSetup setup;
    setup.DI().AddMouse();
    // A mouse is present, so a refusal here comes from the parameters and not from a lack of
    // devices.
    NiInputSystem::CreateParams base;
    EXPECT_EQ(NiInputSystem::Create(&base), nullptr) << "only DirectInput 8 parameters make a system";
    EXPECT_EQ(NiInputSystem::Create(nullptr), nullptr);

    NiDI8InputSystem::DI8CreateParams params = test::ApplicationParams(nullptr);
    EXPECT_EQ(NiInputSystem::Create(&params), nullptr) << "no window handle";

    // createResult is static and outlives this setup. It has to go back to DI_OK below, or later
    // tests could not create a system; the check in between is an EXPECT, so a failure there does
    // not skip the reset.
    FakeDirectInput8::createResult = DIERR_OUTOFMEMORY;
    // A valid window again, so the failing DirectInput creation is the one reason left for a
    // refusal.
    params = test::ApplicationParams(setup.Window());
    EXPECT_EQ(NiInputSystem::Create(&params), nullptr) << "DirectInput8Create failing";
    FakeDirectInput8::createResult = DI_OK;
}

// Creating the system already enumerates the devices. That result waits until
// CheckEnumerationStatus collects it, which works once; the next check finds nothing new and
// answers ENUMERATION_PENDING.
TEST(NiDI8InputSystem, EnumerationIsReportedOnce)
{
    FakeInputSetup setup;
    setup.DI().AddMouse();
    setup.DI().AddKeyboard();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system);
    auto* di8 = static_cast<NiDI8InputSystem*>(system.Get());
    // The result from creation has not been collected yet, so a further enumeration is answered
    // with ENUMERATION_UNREPORTED.
    EXPECT_EQ(di8->EnumerateDevices(), NiInputStatus::ENUMERATION_UNREPORTED);
    EXPECT_EQ(system->CheckEnumerationStatus(), NiInputStatus::OK);
    EXPECT_EQ(system->CheckEnumerationStatus(), NiInputStatus::ENUMERATION_PENDING);

    // Still two devices: the extra EnumerateDevices call above must not list them twice.
    ASSERT_EQ(system->GetDeviceInfoCount(), 2u);
    // The system remembers the position of the walk: GetFirstDeviceInfo starts it,
    // GetNextDeviceInfo moves on, and null marks the end. The devices come in the order in which
    // they were added.
    NiInputDeviceInfo* mouse = system->GetFirstDeviceInfo();
    EXPECT_EQ(mouse->GetType(), NiInputDeviceInfo::MOUSE);
    EXPECT_EQ(mouse->GetPort(), 0u);
    EXPECT_EQ(mouse->GetAxisCount(), 3u);
    EXPECT_EQ(mouse->GetButtonCount(), 2u);
    // Three axes and two buttons make five controls, axes first: index 2 is the last axis, the
    // wheel, and index 3 is the first button.
    ASSERT_EQ(mouse->GetControlCount(), 5u);
    EXPECT_EQ(mouse->GetControl(2)->GetName(), "Wheel");
    EXPECT_EQ(mouse->GetControl(2)->GetFlags(), 0x12u);
    EXPECT_EQ(mouse->GetControl(3)->GetFlags(), 0x11u);
    NiInputDeviceInfo* keyboard = system->GetNextDeviceInfo();
    EXPECT_EQ(keyboard->GetType(), NiInputDeviceInfo::KEYBOARD);
    // Ports run on across device types: the mouse took 0, so the keyboard gets 1 although it is
    // the first of its kind.
    EXPECT_EQ(keyboard->GetPort(), 1u);
    EXPECT_EQ(keyboard->GetControlCount(), 0u) << "keys are counted, not listed";
    EXPECT_EQ(keyboard->GetButtonCount(), 2u);
    EXPECT_EQ(system->GetNextDeviceInfo(), nullptr);
}

// Runs four failures on two devices, eight runs in all. A failing CreateDevice has a code of its
// own, while the three setup steps after it share DEVICE_SETUP_FAILED.
TEST(NiDI8InputSystem, OpeningFailuresGiveTheirCodes)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // they get the fakes as arguments.
        void (*script)(FakeDirectInput8&, FakeDirectInputDevice8& device);
        uint32_t status;
    };
    const Case cases[] = {
        {"CreateDevice failing", [](FakeDirectInput8& di, FakeDirectInputDevice8&) {
             di.createDeviceResult = DIERR_OUTOFMEMORY;
         }, NiInputStatus::DEVICE_CREATE_FAILED},
        {"data format refused", [](FakeDirectInput8&, FakeDirectInputDevice8& device) {
             device.setDataFormatResult = DIERR_INVALIDPARAM;
         }, NiInputStatus::DEVICE_SETUP_FAILED},
        {"cooperative level refused", [](FakeDirectInput8&, FakeDirectInputDevice8& device) {
             device.setCooperativeLevelResult = E_HANDLE;
         }, NiInputStatus::DEVICE_SETUP_FAILED},
        {"buffer size refused", [](FakeDirectInput8&, FakeDirectInputDevice8& device) {
             device.setPropertyResult = DIERR_INVALIDPARAM;
         }, NiInputStatus::DEVICE_SETUP_FAILED},
    };
    // The mouse and the keyboard open the same way: each refused step gives the same code.
    struct Device {
        const char* name;
        FakeDirectInputDevice8* (FakeDirectInput8::*add)();
        NiInputDevice* (*open)(NiInputSystem& system);
    };
    const Device devices[] = {
        {"mouse", &FakeDirectInput8::AddMouse,
         [](NiInputSystem& system) -> NiInputDevice* { return system.OpenMouse(); }},
        {"keyboard", &FakeDirectInput8::AddKeyboard,
         [](NiInputSystem& system) -> NiInputDevice* { return system.OpenKeyboard(); }},
    };
    for (const Device& d : devices) {
        for (const Case& c : cases) {
            // A new setup for every run, so a refusal scripted for one case cannot affect the
            // next.
            FakeInputSetup setup;
            // The parentheses are needed: a call binds tighter than the pointer-to-member
            // operator.
            FakeDirectInputDevice8* device = (setup.DI().*d.add)();
            NiInputSystemPtr system = setup.Create();
            ASSERT_TRUE(system) << d.name << ", " << c.what;
            // Scripted after Create, so the system comes up normally and the failure falls on the
            // opening.
            c.script(setup.DI(), *device);
            EXPECT_EQ(d.open(*system), nullptr) << d.name << ", " << c.what;
            EXPECT_EQ(system->GetLastStatus(), c.status) << d.name << ", " << c.what;
        }
    }
}

TEST(NiDI8InputSystem, NoMouseAndUnknownTypes)
{
    FakeInputSetup setup;
    setup.DI().AddKeyboard();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system);
    // A known type with no device attached gives NO_SUCH_DEVICE, while a type number the system
    // does not know, such as 7 below, gives INVALID_DEVICE.
    EXPECT_EQ(system->OpenMouse(), nullptr);
    EXPECT_EQ(system->GetLastStatus(), NiInputStatus::NO_SUCH_DEVICE);
    EXPECT_EQ(system->OpenDevice(7, 0, 0), nullptr);
    EXPECT_EQ(system->GetLastStatus(), NiInputStatus::INVALID_DEVICE);
    NiInputKeyboard* keyboard = system->OpenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // The keyboard is the only device here, so it has port 0. Opening it by type and port must
    // find the object that OpenKeyboard made, not make a second one.
    EXPECT_EQ(system->OpenDevice(NiInputDeviceInfo::KEYBOARD, 0, 0), keyboard) << "an open device is returned";
    EXPECT_TRUE(keyboard->GetInfo()->IsInUse());
}

TEST(NiDI8InputSystem, OpenedMouseIsSetUpNonExclusiveForeground)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* fake = setup.DI().AddMouse();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system);
    NiInputMouse* mouse = system->OpenMouse();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(system->OpenMouse(), mouse);
    // This level comes from the mouse flags 0x90000000 that ApplicationParams sets.
    EXPECT_EQ(fake->cooperativeLevel, static_cast<DWORD>(DISCL_FOREGROUND | DISCL_NONEXCLUSIVE));
    EXPECT_EQ(fake->bufferSize, 64u);
    // Compares addresses: the device must be given DirectInput's own global format for the
    // extended mouse state.
    EXPECT_EQ(fake->dataFormat, &c_dfDIMouse2);
    EXPECT_EQ(mouse->GetState(), NiInputDevice::STATE_READY);
}

TEST(NiDI8InputSystem, NinthGamePadIsRefusedAndMouseStillOpens)
{
    FakeInputSetup setup;
    // The pads are added before the mouse, so the enumeration meets the refused ninth pad first
    // and has to carry on past it.
    for (int i = 0; i < 9; ++i) {
        setup.DI().AddGamePad();
    }
    setup.DI().AddMouse();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system);
    for (uint32_t slot = 0; slot < 8; ++slot) {
        // Unlike the mouse and the keyboard, the pads are there without an open call: creating the
        // system has already opened them.
        ASSERT_NE(system->GetGamePad(slot), nullptr) << slot;
        EXPECT_EQ(system->GetGamePad(slot)->GetSlot(), slot);
    }
    // Creation succeeds although a pad was refused; the last status is where the refusal shows. It
    // has to be read before the next open call, which replaces it, as the OK after OpenMouse
    // shows.
    EXPECT_EQ(system->GetLastStatus(), NiInputStatus::TOO_MANY_GAMEPADS);
    EXPECT_EQ(system->GetDeviceInfoCount(), 9u) << "eight pads and the mouse";
    // One odd pad must not take the mouse away.
    EXPECT_NE(system->OpenMouse(), nullptr);
    EXPECT_EQ(system->GetLastStatus(), NiInputStatus::OK);
    EXPECT_EQ(system->OpenGamePad(8, 0), system->GetGamePad(0)) << "port 8 or more: the first open pad";
    EXPECT_EQ(system->OpenGamePad(3, 0), system->GetGamePad(3));
}

TEST(NiDI8InputSystem, PadWhoseActionFormatFailsIsSkipped)
{
    FakeInputSetup setup;
    // Scripted before Create, because the pads get their action format during creation. Set
    // afterwards, this failure would come too late.
    setup.DI().AddGamePad()->setActionMapResult = DIERR_INVALIDPARAM;
    setup.DI().AddKeyboard();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetGamePad(0), nullptr);
    EXPECT_EQ(system->GetLastStatus(), NiInputStatus::ACTION_FORMAT_FAILED);
    EXPECT_NE(system->OpenKeyboard(), nullptr);
}

TEST(NiDI8InputSystem, DefaultActionFormatAndControlNames)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* pad = setup.DI().AddGamePad();
    NiDI8InputSystem::DI8CreateParams params = test::ApplicationParams(setup.Window());
    // Replaces the name of one control; the others keep their defaults, as the names of actions 0
    // and 20 show.
    params.m_akControlNames[8] = "Hat";
    NiInputSystemPtr system = NiInputSystem::Create(&params);
    ASSERT_TRUE(system);
    auto* di8 = static_cast<NiDI8InputSystem*>(system.Get());
    const DIACTIONFORMATA& format = di8->GetActionFormat();
    // 21 actions of 4 bytes each make the data size of 84. The buffer has room for 21 entries, as
    // many as there are actions.
    EXPECT_EQ(format.dwNumActions, 21u);
    EXPECT_EQ(format.dwDataSize, 84u);
    EXPECT_EQ(format.dwGenre, 0x09000000u);
    EXPECT_EQ(format.dwBufferSize, 21u);
    EXPECT_EQ(format.lAxisMin, -100);
    EXPECT_EQ(format.lAxisMax, 100);
    EXPECT_STREQ(format.tszActionMap, "NiInput Default");
    EXPECT_EQ(format.rgoAction[0].uAppData, 1u);
    EXPECT_EQ(format.rgoAction[0].dwSemantic, 0xFF014201u);
    EXPECT_STREQ(format.rgoAction[0].lptszActionName, "Stick 1 Vert");
    EXPECT_STREQ(format.rgoAction[8].lptszActionName, "Hat") << "control 8 renamed";
    EXPECT_STREQ(format.rgoAction[20].lptszActionName, "R2");
    // The pointer is compared, not the contents: the pad was given the system's own structure, in
    // which the names and ranges above are kept.
    EXPECT_EQ(pad->actionFormat, &format) << "the pad reads through the default format";
    // DirectInput counts dead zones in ten-thousandths of the range, so 2500 is a quarter of the
    // way from the centre.
    EXPECT_EQ(pad->deadZone, 2500u);
    // With 21 controls the valid indexes are 0 to 20, so 21 is the first to be refused and 20 the
    // last to be accepted.
    EXPECT_FALSE(di8->SetControlName(21, "Nothing"));
    EXPECT_TRUE(di8->SetControlName(20, "Trigger"));
}

TEST(NiDI8InputSystem, LostDevicesAreReportedUntilReacquired)
{
    FakeInputSetup setup;
    FakeDirectInputDevice8* mouse = setup.DI().AddMouse();
    FakeDirectInputDevice8* keyboard = setup.DI().AddKeyboard();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system && system->OpenMouse() && system->OpenKeyboard());
    EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK);

    // Reading and acquiring both fail. If reading alone failed, acquiring the device again could
    // bring it back and the loss might not be reported.
    keyboard->getDeviceDataResult = DIERR_NOTACQUIRED;
    keyboard->acquireResult = DIERR_OTHERAPPHASPRIO;
    mouse->getDeviceDataResult = DIERR_NOTACQUIRED;
    mouse->acquireResult = DIERR_OTHERAPPHASPRIO;
    EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::DEVICE_LOST);
    EXPECT_EQ(system->ReacquireDevices(), NiInputStatus::DEVICE_LOST);

    keyboard->getDeviceDataResult = DI_OK;
    keyboard->acquireResult = DI_OK;
    mouse->getDeviceDataResult = DI_OK;
    mouse->acquireResult = DI_OK;
    // The devices are acquired again before the update, and both calls must return to OK: the loss
    // is not a lasting state.
    EXPECT_EQ(system->ReacquireDevices(), NiInputStatus::OK);
    EXPECT_EQ(system->UpdateAllDevices(), NiInputStatus::OK);
}

// No renderer is passed in the parameters here, so this covers the dialog alone: shown once, in
// edit mode, with one format for one user, on the window the system was created with.
TEST(NiDI8InputSystem, ConfigureDevicesShowsTheDialogForTheDefaultFormat)
{
    FakeInputSetup setup;
    setup.DI().AddGamePad();
    NiInputSystemPtr system = setup.Create();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->ConfigureDevices(), NiInputStatus::OK);
    EXPECT_EQ(setup.DI().configureCalls, 1);
    EXPECT_EQ(setup.DI().configureFlags, static_cast<DWORD>(DICD_EDIT));
    EXPECT_EQ(setup.DI().configureParams.dwcFormats, 1u);
    EXPECT_EQ(setup.DI().configureParams.dwcUsers, 1u);
    EXPECT_EQ(setup.DI().configureParams.hwnd, setup.Window());
}

// A full-screen renderer goes to a 640x480 window for the dialog and back to its former mode
// afterwards, also when the dialog fails. The device resets show the first part, the acquire
// counts show whether a new configuration was taken over.
TEST(NiDI8InputSystem, ConfigureDevicesTakesAFullScreenRendererOutAroundTheDialog)
{
    struct Case {
        const char* what;
        bool fullScreen;
        HRESULT dialogResult;
        size_t recreates;  // two around the dialog for a full-screen renderer, none in a window
    };
    const Case cases[] = {
        {"full screen", true, DI_OK, 2},
        {"full screen, dialog failing", true, DIERR_INVALIDPARAM, 2},
        {"windowed", false, DI_OK, 0},
    };
    for (const Case& c : cases) {
        test::FakeRendererSetup renderer;
        NiDX9Renderer::CreationParameters made = test::WindowedParameters(renderer.Window(), 1024, 768);
        // WindowedParameters supplies the 1024x768 size, and the flags set here decide whether the
        // renderer starts full screen or in a window.
        made.m_uiUseFlags = c.fullScreen ? NiDX9Renderer::USE_FULLSCREEN : 0;
        NiDX9RendererPtr dx9 = renderer.Create(made);
        ASSERT_TRUE(dx9) << c.what << ": " << NiDX9Renderer::GetLastErrorString();
        test::RecordingDevice* device = renderer.D3D().LastDevice();
        ASSERT_NE(device, nullptr);

        FakeInputSetup setup;
        FakeDirectInputDevice8* pad = setup.DI().AddGamePad();
        FakeDirectInputDevice8* mouse = setup.DI().AddMouse();
        NiDI8InputSystem::DI8CreateParams params = test::ApplicationParams(setup.Window());
        params.m_spRenderer = dx9;
        NiInputSystemPtr system = NiInputSystem::Create(&params);
        ASSERT_TRUE(system && system->OpenMouse()) << c.what;
        // Counted after opening, which may already have acquired the devices, so that a later rise
        // belongs to ConfigureDevices.
        const int padAcquires = pad->acquireCalls;
        const int mouseAcquires = mouse->acquireCalls;
        // The log covers the device's whole life, so the resets made before the dialog are taken
        // off below.
        const size_t resetsBefore = device->Log().Count("Reset");
        setup.DI().configureResult = c.dialogResult;

        system->ConfigureDevices();
        EXPECT_EQ(setup.DI().configureCalls, 1) << c.what;
        const auto resets = device->Log().Calls("Reset");
        // An ASSERT, because the indexing below relies on exactly two new entries being there.
        ASSERT_EQ(resets.size() - resetsBefore, c.recreates) << c.what;
        if (c.recreates == 2) {
            // The first reset after the baseline is the way out to the window, and the one after
            // it the way back. With no earlier resets these are entries 0 and 1.
            const D3DPRESENT_PARAMETERS windowed = resets[resetsBefore].DataAs<D3DPRESENT_PARAMETERS>().at(0);
            EXPECT_EQ(windowed.BackBufferWidth, 640u) << c.what;
            EXPECT_EQ(windowed.BackBufferHeight, 480u) << c.what;
            EXPECT_TRUE(windowed.Windowed) << c.what;
            const D3DPRESENT_PARAMETERS back = resets[resetsBefore + 1].DataAs<D3DPRESENT_PARAMETERS>().at(0);
            EXPECT_EQ(back.BackBufferWidth, 1024u) << c.what << ": the former size";
            EXPECT_EQ(back.BackBufferHeight, 768u) << c.what;
            EXPECT_FALSE(back.Windowed) << c.what;
        }
        // A refused dialog changes nothing; an accepted one applies the format again and re-acquires.
        const bool accepted = SUCCEEDED(c.dialogResult);
        // Both sides are booleans: an accepted dialog needs at least one further acquire, a
        // refused one must cause none. The windowed case counts as accepted too, although it
        // resets nothing.
        EXPECT_EQ(pad->acquireCalls > padAcquires, accepted) << c.what;
        EXPECT_EQ(mouse->acquireCalls > mouseAcquires, accepted) << c.what;
    }
}
