/*
 * Drives the option dialog through real window messages and checks the bytes it leaves in
 * UserData/Global.grf. A test seeds that file, creates an OptionProbe, lets Run open the dialog,
 * edit it and press a button, then reads the file back by byte offset. The settings are loaded
 * when the probe is constructed, so the file has to be written before that. The last test takes
 * the same path from the launcher window's own button.
 */
#include "LauncherWindowProbe.h"

#include "launcher/COption.h"
#include "launcher/LauncherResources.h"
#include "shared/GlobalSettingsFile.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace LauncherRes;

// The option dialog over display modes the test chooses: {width, height, bits per pixel}.
class OptionProbe : public COption
{
public:
    using COption::COption;
    // A test may replace the list after construction but before Run. The base constructor could
    // not reach this override anyway, since virtual calls made there stay in the base class.
    std::vector<std::array<int, 3>> modes = {{800, 600, 32}, {1024, 768, 32}, {1280, 800, 32}, {1600, 900, 32}};

protected:
    bool GetDisplayMode(unsigned long index, int& width, int& height, int& bitsPerPixel) const override
    {
        // False for an index past the end tells the caller that there are no more modes.
        if (index >= modes.size())
            return false;
        width = modes[index][0];
        height = modes[index][1];
        bitsPerPixel = modes[index][2];
        return true;
    }
};

uint32_t U32At(const std::string& bytes, size_t offset)
{
    // The offsets passed in are literal numbers, so the tests pin the file layout itself and
    // notice a field that moves in the struct. The caller must leave four bytes after the offset;
    // nothing checks it here.
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

float F32At(const std::string& bytes, size_t offset)
{
    float value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

std::string Bytes(const sGLOBAL_OPTION& option)
{
    // Takes the raw object with its padding, so comparing two results compares padding bytes as
    // well.
    return std::string(reinterpret_cast<const char*>(&option), sizeof(option));
}

// The launcher's defaults: the game's, with movement by mouse off.
sGLOBAL_OPTION LauncherDefaults()
{
    // The defaults depend on the desktop size, so expected values are computed at run time instead
    // of being written out.
    int width = 0;
    int height = 0;
    GetDesktopSize(width, height);
    sGLOBAL_OPTION option;
    SetGlobalOptionDefaults(option, width, height);
    option.nMoveByMouse = 0;
    return option;
}

void Click(HWND dialog, int id)
{
    // SendMessageW returns only after the click has been handled, so the next line of a test
    // already sees its effect.
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void SetSlider(HWND dialog, int id, int position)
{
    // TBM_SETPOS moves the slider without sending the dialog a scroll message.
    SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}

class OptionDialog : public testing::Test
{
protected:
    void SetUp() override { test::ParkCursor(); }

    std::string Folder() const { return dir.Narrow() + "\\"; }
    fs::path FilePath() const { return dir / "UserData" / "Global.grf"; }
    void WriteStored(const sGLOBAL_OPTION& option) const { dir.WriteFile("UserData/Global.grf", Bytes(option)); }
    std::string Stored() const { return test::ReadFileBytes(FilePath()); }

    // Runs the dialog modally: `edit` works on the open window, then `button` is pressed.
    INT_PTR Run(OptionProbe& option, const std::function<void(HWND)>& edit = {}, int button = IDOK)
    {
        // The script has to exist before DoModal, which blocks until the button step closes the
        // dialog. The window handle is fetched inside the steps because there is no window before
        // DoModal creates it.
        test::ModalScript script({[&] {
                                      if (edit)
                                          edit(option.GetSafeHwnd());
                                  },
                                  [&] { Click(option.GetSafeHwnd(), button); }});
        return option.DoModal();
    }

    // Lives for one whole test, so a second probe in the same test loads what the first one saved.
    test::TempDir dir;
};

} // namespace

TEST_F(OptionDialog, SaveWithoutUserDataFolderCreatesTheFile)
{
    OptionProbe option(Folder());
    EXPECT_EQ(option.GetPath(), Folder() + "UserData\\Global.grf");
    EXPECT_EQ(Run(option), IDOK);

    const std::string stored = Stored();
    ASSERT_EQ(stored.size(), 316u);
    EXPECT_EQ(U32At(stored, 0), 269u);
    // 308 is the file size less its first eight bytes: 316 - 8.
    EXPECT_EQ(U32At(stored, 4), 308u);
    EXPECT_EQ(U32At(stored, 304), 0u) << "the launcher's own default for movement by mouse";
    EXPECT_EQ(U32At(stored, 204), 1u) << "a preset never chosen is shown and saved as General";
}

TEST_F(OptionDialog, OlderVersionShowsTheDefaultsAndSavesTheCurrentOne)
{
    sGLOBAL_OPTION older = LauncherDefaults();
    // One version behind the current 269 is enough to have the stored values ignored: the three
    // fields changed below must show up neither in the dialog nor in the saved file.
    older.header.nVersion = 268;
    older.bFullScreen = 0;
    older.bMusic = 0;
    older.fMusicVolume = 0.1f;
    WriteStored(older);

    OptionProbe option(Folder());
    EXPECT_EQ(Bytes(option.GetSettings()), Bytes(LauncherDefaults()));
    // Collected while the window is open, since the controls no longer exist once Run returns. A
    // volume of 0.7 has to appear as slider position 70.
    bool shown = false;
    Run(option, [&](HWND window) {
        shown = Checked(window, kOptFullScreen) && Checked(window, kOptMusicOn) && Checked(window, kOptSpecGeneral) &&
                SendDlgItemMessageW(window, kOptMusicVolume, TBM_GETPOS, 0, 0) == 70;
    });
    EXPECT_TRUE(shown) << "the defaults are shown";
    const std::string stored = Stored();
    EXPECT_EQ(U32At(stored, 0), 269u);
    EXPECT_EQ(stored[16], 1);
    EXPECT_FLOAT_EQ(F32At(stored, 20), 0.7f);
}

TEST_F(OptionDialog, UnchangedSaveWritesTheSameBytes)
{
    sGLOBAL_OPTION stored = LauncherDefaults();
    stored.nMoveByMouse = 1;
    stored.bFullScreen = 0;
    stored.bMusic = 0;
    // 0.37 has no exact binary form, so the byte comparison also catches a conversion through
    // slider position 37 that ends one bit off.
    stored.fMusicVolume = 0.37f;
    stored.fAmbientVolume = 0.5f;
    stored.fEffectVolume = 0.75f;
    stored.bVoice = 0;
    stored.n3DSound = 1;
    stored.nCustomBrightness = 1;
    stored.fBrightness = 1.25f;
    stored.nScreenWidth = 1024;
    stored.nScreenHeight = 768;
    stored.nGraphicPreset = 0;
    // Brings the fields governed by the preset in line with preset 0, so the bytes stay equal even
    // if saving applies the preset again.
    COption::ApplyQualityPreset(stored, 0);
    std::memcpy(stored.szUserId, L"tamer", sizeof(L"tamer"));
    // Fields and padding the dialog does not know travel untouched.
    stored.aPad18[0] = 0xAA;
    stored.nReserved196 = 0xDEADBEEF;
    stored.nCountryCode = 104;
    stored.nBlur = 1;
    stored.nPartnerEffects = 2;
    stored.nSecondPasswordSkipTime = 1700000000;
    WriteStored(stored);

    OptionProbe option(Folder());
    Run(option);
    EXPECT_EQ(Stored(), Bytes(stored));
}

TEST_F(OptionDialog, EachPresetWritesItsTable)
{
    struct Case
    {
        int button;
        uint32_t preset, texture, shadow, antiAlias;
        uint8_t flags;
        float view;
        uint32_t weather;
    } cases[] = {
        {kOptSpecLow, 0, 5, 0, 0, 0, 0.7f, 0},
        {kOptSpecGeneral, 1, 4, 1, 0x10000, 1, 0.91f, 1},
        {kOptSpecAdvanced, 2, 2, 1, 0x30000, 1, 1.0f, 2},
    };
    for (const Case& c : cases) {
        sGLOBAL_OPTION start = LauncherDefaults();
        start.nBlur = 1;
        // No row of the table has texture 3, so a 3 in the saved file would mean the table was not
        // applied. For General, whose button is already checked when the dialog opens, 4 still has
        // to replace it.
        start.nTextureDetail = 3;
        WriteStored(start);
        OptionProbe option(Folder());
        Run(option, [&](HWND window) { Click(window, c.button); });

        const std::string stored = Stored();
        EXPECT_EQ(U32At(stored, 204), c.preset);
        EXPECT_EQ(U32At(stored, 180), c.texture) << "preset " << c.preset;
        EXPECT_EQ(U32At(stored, 184), c.shadow) << "preset " << c.preset;
        EXPECT_EQ(U32At(stored, 188), c.antiAlias) << "preset " << c.preset;
        for (size_t offset : {192u, 193u, 194u})
            EXPECT_EQ(static_cast<uint8_t>(stored[offset]), c.flags) << "preset " << c.preset << " offset " << offset;
        EXPECT_FLOAT_EQ(F32At(stored, 200), c.view) << "preset " << c.preset;
        EXPECT_EQ(U32At(stored, 252), c.weather) << "preset " << c.preset;
        EXPECT_EQ(U32At(stored, 280), 1u) << "blur is not the launcher's";
    }
}

TEST_F(OptionDialog, SwitchesAndSlidersReachTheirFields)
{
    OptionProbe option(Folder());
    // Both flags start at the opposite of the expected result, so the checks fail if the edit step
    // never runs.
    bool enabledAfterOn = false;
    bool enabledAfterOff = true;
    Run(option, [&](HWND window) {
        Click(window, kOptWindow);
        Click(window, kOptMusicOff);
        Click(window, kOptGameSoundOff);
        Click(window, kOptEffectOff);
        Click(window, kOptVoiceOff);
        Click(window, kOpt3DOn);
        Click(window, kOptBrightnessOff);
        enabledAfterOff = IsWindowEnabled(GetDlgItem(window, kOptBrightnessSlider)) != FALSE;
        Click(window, kOptBrightnessOn);
        enabledAfterOn = IsWindowEnabled(GetDlgItem(window, kOptBrightnessSlider)) != FALSE;
        // The sliders move after the sounds are switched off, so this also shows that the volume
        // of a silent channel is still saved. The stored value is the position divided by 100: 37
        // gives 0.37, and brightness 150 gives 1.5.
        SetSlider(window, kOptMusicVolume, 37);
        SetSlider(window, kOptGameSoundVolume, 0);
        SetSlider(window, kOptEffectVolume, 100);
        SetSlider(window, kOptBrightnessSlider, 150);
    });
    EXPECT_FALSE(enabledAfterOff);
    EXPECT_TRUE(enabledAfterOn);

    const std::string stored = Stored();
    // These are the full screen flag, the three sound switches and the voice switch, each turned
    // off above. They are single bytes, so reading four bytes here would take in their neighbours.
    struct Byte
    {
        size_t offset;
        uint8_t value;
    } bytes[] = {{16, 0}, {17, 0}, {24, 0}, {32, 0}, {225, 0}};
    for (const Byte& b : bytes)
        EXPECT_EQ(static_cast<uint8_t>(stored[b.offset]), b.value) << "offset " << b.offset;
    EXPECT_EQ(U32At(stored, 288), 1u);
    EXPECT_EQ(U32At(stored, 256), 1u);
    EXPECT_FLOAT_EQ(F32At(stored, 20), 0.37f);
    EXPECT_FLOAT_EQ(F32At(stored, 28), 0.0f);
    EXPECT_FLOAT_EQ(F32At(stored, 36), 1.0f);
    EXPECT_FLOAT_EQ(F32At(stored, 260), 1.5f);
}

TEST_F(OptionDialog, OffersEachLandscapeSizeOnceAndKeepsAnUnofferedOne)
{
    sGLOBAL_OPTION start = LauncherDefaults();
    start.nScreenWidth = 1280;
    start.nScreenHeight = 1024; // ratio 0.8: never offered
    WriteStored(start);
    OptionProbe option(Folder());
    // Height over width decides in part: 768 / 1024 = 0.75 and 1080 / 1920 = 0.5625 are accepted,
    // 1024 / 1280 = 0.8 is not. The second 1280 x 800 adds no entry, the 16-bit mode is dropped,
    // and 800 x 600, 1280 x 720 and 1000 x 750 are left out too. The remaining sizes keep the
    // order in which they were reported.
    option.modes = {{1024, 768, 32}, {1280, 1024, 32}, {1280, 800, 32}, {1280, 800, 32}, {1600, 900, 16},
                    {800, 600, 32},  {1920, 1080, 32}, {1280, 720, 32}, {1000, 750, 32}};
    std::vector<std::wstring> texts;
    LRESULT selected = 0;
    Run(option, [&](HWND window) {
        const HWND list = GetDlgItem(window, kOptResolution);
        for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
            wchar_t text[32] = {};
            SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    });
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"1024 x 768", L"1280 x 800", L"1920 x 1080"}));
    ASSERT_EQ(option.GetResolutions().size(), 3u);
    EXPECT_EQ(option.GetResolutions()[2].nWidth, 1920);
    EXPECT_EQ(selected, CB_ERR) << "nothing selected";
    const std::string stored = Stored();
    // With nothing selected, saving must leave the stored size alone instead of falling back to a
    // listed one.
    EXPECT_EQ(U32At(stored, 172), 1280u);
    EXPECT_EQ(U32At(stored, 176), 1024u);

    OptionProbe again(Folder());
    again.modes = option.modes;
    // Entry 1 is 1280 x 800, so only the height changes, from 1024 to 800. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so the choice has to reach the file without that notification.
    Run(again, [&](HWND window) { SendDlgItemMessageW(window, kOptResolution, CB_SETCURSEL, 1, 0); });
    EXPECT_EQ(U32At(Stored(), 172), 1280u);
    EXPECT_EQ(U32At(Stored(), 176), 800u);
}

TEST_F(OptionDialog, UnknownStoredPresetIsReportedAndKept)
{
    sGLOBAL_OPTION start = LauncherDefaults();
    start.nGraphicPreset = 7;
    start.nTextureDetail = 3;
    WriteStored(start);

    // The recorder must be in place before the probe, because the unknown preset is reported
    // during construction.
    test::MessageBoxRecorder boxes;
    OptionProbe option(Folder());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, L"CsAssert");
    EXPECT_NE(boxes.Boxes()[0].text.find(L".\\Option"), std::wstring::npos);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"89"), std::wstring::npos);
    EXPECT_EQ(option.GetRadioIndex(COption::RADIO_QUALITY_PRESET), -1);

    bool noneChecked = false;
    Run(option, [&](HWND window) {
        noneChecked =
            !Checked(window, kOptSpecLow) && !Checked(window, kOptSpecGeneral) && !Checked(window, kOptSpecAdvanced);
    });
    EXPECT_TRUE(noneChecked);
    EXPECT_EQ(U32At(Stored(), 204), 7u);
    EXPECT_EQ(U32At(Stored(), 180), 3u) << "no preset applied";
}

TEST_F(OptionDialog, CancelWritesNothingAndForgottenUserIdIsCleared)
{
    OptionProbe cancelled(Folder());
    EXPECT_EQ(Run(cancelled, {}, IDCANCEL), IDCANCEL);
    EXPECT_FALSE(fs::exists(FilePath()));

    sGLOBAL_OPTION start = LauncherDefaults();
    start.bRememberUserId = 0;
    std::memcpy(start.szUserId, L"tamer", sizeof(L"tamer"));
    WriteStored(start);
    OptionProbe option(Folder());
    Run(option);
    const std::string stored = Stored();
    // The whole field of 128 bytes, 64 two-byte characters, must be zero; ending the text at its
    // first character would leave the rest of the id in the file.
    EXPECT_EQ(stored.substr(42, 128), std::string(128, '\0'));
}

TEST_F(OptionDialog, LauncherOptionsButtonEditsTheFileInTheLauncherFolder)
{
    // The launcher window without its patch sequence, but with its real option dialog.
    class Launcher : public CVelquistDlg
    {
    protected:
        void StartWorker() override {}
        void StartPatchSequence() override {}
    } launcher;
    launcher.SetLaunchInfo(dir.Path().wstring() + L"\\", 1, test::MakeLauncherConfig());
    ASSERT_TRUE(launcher.Create());

    HWND found = nullptr;
    bool ownerDisabled = false;
    // OnButtonClicked returns only when the dialog has closed, so the script is set up first. The
    // dialog object belongs to the launcher, so its window is found by title and by #32770, the
    // system's dialog class.
    test::ModalScript script({[&] {
        found = FindWindowW(L"#32770", L"Option");
        ownerDisabled = !IsWindowEnabled(launcher.GetSafeHwnd());
        if (found != nullptr)
            Click(found, IDOK);
    }});
    launcher.OnButtonClicked(CVelquistDlg::BUTTON_OPTIONS);
    EXPECT_NE(found, nullptr);
    EXPECT_TRUE(ownerDisabled) << "modal over the launcher";
    EXPECT_TRUE(IsWindowEnabled(launcher.GetSafeHwnd()));
    EXPECT_EQ(test::ReadFileBytes(FilePath()).size(), 316u);
}
