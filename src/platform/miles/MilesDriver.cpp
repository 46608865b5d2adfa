// Start-up, shutdown, the driver (with its feeding thread) and the 3D listener over DirectSound 8.
#include "platform/miles/MilesInternal.h"

#include <cstdio>

namespace {

std::string s_kLastError;
std::string s_kRedistFolder;
// Raised before use, so the first handle gets 1.
int s_iNextId = 0;
const wchar_t kWindowClass[] = L"OrvantaSoundOutput";

std::string HresultText(const char* what, HRESULT hr)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s failed (0x%08lX)", what, static_cast<unsigned long>(hr));
    return text;
}

// DirectSound wants a window for its cooperative level; the sound layer keeps its own hidden one,
// so output never depends on which window has the focus (buffers use global focus).
HWND CreateOutputWindow()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    RegisterClassW(&wc);  // fails harmlessly when already registered
    return CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
}

// Also cleans up after an OpenDriver that failed halfway, which is why each part is tested before
// it is released. The driver is deleted here; the callers clear g_pDriver themselves.
void CloseDriver(MilesDriver* driver)
{
    // The thread has to be joined before the feed lock is taken: FeedLoop takes the same lock on
    // each round, so joining while holding it could wait forever.
    miles::StopFeeder(driver);
    {
        miles::FeedGuard hold(miles::FeedLock());
        miles::DetachStreams(driver);
        // Ends because ReleaseSample takes the sample out of this list; a release that left it
        // there would loop without end.
        while (!driver->samples.empty()) {
            miles::ReleaseSample(driver->samples.back());
        }
    }
    // The listener and the primary buffer came from the sound device and go before it. The window
    // goes last, since the device's cooperative level was set on it.
    if (driver->listener) {
        driver->listener->Release();
    }
    if (driver->primary) {
        driver->primary->Release();
    }
    if (driver->sound) {
        driver->sound->Release();
    }
    if (driver->window) {
        DestroyWindow(driver->window);
    }
    delete driver;
}

// Builds the driver step by step. A failing step sets the last error, lets CloseDriver undo what
// exists and returns null. The feeding thread starts last, so it sees a complete driver and no
// failure path has a thread to stop.
MilesDriver* OpenDriver(uint32_t rate)
{
    auto* driver = new MilesDriver();
    HRESULT hr = DirectSoundCreate8(nullptr, &driver->sound, nullptr);
    if (FAILED(hr)) {
        // Cleared so that CloseDriver does not release a pointer the failed call may have left
        // behind.
        driver->sound = nullptr;
        miles::SetLastError(HresultText("DirectSoundCreate8", hr));
        CloseDriver(driver);
        return nullptr;
    }
    driver->window = CreateOutputWindow();
    // The desktop window stands in when the hidden one could not be made. Priority level is needed
    // for the SetFormat call on the primary buffer below.
    hr = driver->sound->SetCooperativeLevel(driver->window ? driver->window : GetDesktopWindow(), DSSCL_PRIORITY);
    if (FAILED(hr)) {
        miles::SetLastError(HresultText("SetCooperativeLevel", hr));
        CloseDriver(driver);
        return nullptr;
    }
    // A primary buffer must be described with no size and no format, which the zeroed structure
    // gives. DSBCAPS_CTRL3D is what makes the listener interface available from it.
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    hr = driver->sound->CreateSoundBuffer(&desc, &driver->primary, nullptr);
    if (FAILED(hr)) {
        driver->primary = nullptr;
        miles::SetLastError(HresultText("creating the primary buffer", hr));
        CloseDriver(driver);
        return nullptr;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    // Two channels of 16 bits make 4 bytes a frame, so a rate of 44100 gives 176400 bytes a
    // second.
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = rate * 4;
    driver->primary->SetFormat(&format);  // a device that keeps its own format still plays
    hr = driver->primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&driver->listener));
    if (FAILED(hr)) {
        driver->listener = nullptr;
        miles::SetLastError(HresultText("getting the 3D listener", hr));
        CloseDriver(driver);
        return nullptr;
    }
    driver->id = miles::NextHandleId();
    miles::StartFeeder(driver);
    return driver;
}

// Compares the address without following it, so null and any handle other than the current
// driver's are turned down.
bool IsOpen(HDIGDRIVER driver)
{
    return driver && driver == miles::g_pDriver;
}

}  // namespace

namespace miles {

MilesDriver* g_pDriver = nullptr;

void SetLastError(const std::string& text)
{
    s_kLastError = text;
}

int NextHandleId()
{
    return ++s_iNextId;
}

}  // namespace miles

void AIL_set_redist_directory(const char* folder)
{
    MILES_LOG("AIL_set_redist_directory", miles::Arg(folder));
    s_kRedistFolder = folder ? folder : "";  // nothing is loaded from it: every provider is built in
}

// Returns 1 for success and 0 for failure. With a driver already open it succeeds at once and
// keeps that driver's rate, even if another is asked for or a failure is forced. The bits,
// channels and MIDI arguments are just logged: OpenDriver sets 16-bit stereo itself.
int32_t AIL_quick_startup(int32_t use_digital, int32_t use_midi, uint32_t rate, int32_t bits, int32_t channels)
{
    MILES_LOG("AIL_quick_startup", miles::Arg(use_digital), miles::Arg(use_midi), miles::Arg(rate), miles::Arg(bits),
              miles::Arg(channels));
    if (miles::g_pDriver) {
        return 1;
    }
    if (miles::StartupFailureForced()) {
        miles::SetLastError("DirectSoundCreate8 failed (start-up failure forced by a test)");
        return 0;
    }
    if (!use_digital) {
        miles::SetLastError("no digital output asked for");
        return 0;
    }
    // A rate of 0 means the default of 44100.
    miles::g_pDriver = OpenDriver(rate ? rate : 44100);
    return miles::g_pDriver ? 1 : 0;
}

// Each output may be null. The driver handle comes back null when nothing is open, and the other
// two are set to null in every case.
void AIL_quick_handles(HDIGDRIVER* driver, void** midi, void** dls)
{
    MILES_LOG("AIL_quick_handles", miles::ArgPtr(driver), miles::ArgPtr(midi), miles::ArgPtr(dls));
    if (driver) {
        *driver = miles::g_pDriver;
    }
    if (midi) {
        *midi = nullptr;
    }
    if (dls) {
        *dls = nullptr;
    }
}

void AIL_close_digital_driver(HDIGDRIVER driver)
{
    MILES_LOG("AIL_close_digital_driver", miles::ArgHandle(driver));
    if (IsOpen(driver)) {
        CloseDriver(driver);
        // Cleared so that IsOpen refuses the old handle and the next start-up opens a new driver.
        miles::g_pDriver = nullptr;
    }
}

void AIL_quick_shutdown()
{
    MILES_LOG0("AIL_quick_shutdown");
    if (miles::g_pDriver) {
        CloseDriver(miles::g_pDriver);
        miles::g_pDriver = nullptr;
    }
}

// Leaves an open driver running; AIL_quick_shutdown or AIL_close_digital_driver has to close it.
void AIL_shutdown()
{
    MILES_LOG0("AIL_shutdown");
}

// The text is not cleared by a later success, so it has meaning just after a failure. The pointer
// holds until the next SetLastError, so copy the text to keep it.
const char* AIL_last_error()
{
    return s_kLastError.c_str();
}

void AIL_set_3D_distance_factor(HDIGDRIVER driver, float factor)
{
    MILES_LOG("AIL_set_3D_distance_factor", miles::ArgHandle(driver), miles::Arg(factor));
    // Zero, negative and NaN factors fail this test and leave the old factor in force. The copy in
    // the driver is what AIL_3D_distance_factor reports.
    if (IsOpen(driver) && factor > 0.0f) {
        driver->distanceFactor = factor;
        driver->listener->SetDistanceFactor(factor, DS3D_IMMEDIATE);
    }
}

float AIL_3D_distance_factor(HDIGDRIVER driver)
{
    MILES_LOG("AIL_3D_distance_factor", miles::ArgHandle(driver));
    return IsOpen(driver) ? driver->distanceFactor : 0.0f;
}

// Gives -1 whatever AIL_set_room_type was told, since that call stores nothing.
int32_t AIL_room_type(HDIGDRIVER driver)
{
    MILES_LOG("AIL_room_type", miles::ArgHandle(driver));
    return -1;
}

void AIL_set_room_type(HDIGDRIVER driver, int32_t type)
{
    MILES_LOG("AIL_set_room_type", miles::ArgHandle(driver), miles::Arg(type));
}

void AIL_set_listener_3D_position(HDIGDRIVER driver, float x, float y, float z)
{
    MILES_LOG("AIL_set_listener_3D_position", miles::ArgHandle(driver), miles::Arg(x), miles::Arg(y), miles::Arg(z));
    if (IsOpen(driver)) {
        // The coordinates go through with no change of axes or units. DS3D_IMMEDIATE applies them
        // now instead of holding them for CommitDeferredSettings.
        driver->listener->SetPosition(x, y, z, DS3D_IMMEDIATE);
    }
}

void AIL_set_listener_3D_velocity_vector(HDIGDRIVER driver, float dx, float dy, float dz)
{
    MILES_LOG("AIL_set_listener_3D_velocity_vector", miles::ArgHandle(driver), miles::Arg(dx), miles::Arg(dy),
              miles::Arg(dz));
    if (IsOpen(driver)) {
        driver->listener->SetVelocity(dx, dy, dz, DS3D_IMMEDIATE);
    }
}

void AIL_set_listener_3D_orientation(HDIGDRIVER driver, float xFace, float yFace, float zFace, float xUp, float yUp,
                                     float zUp)
{
    MILES_LOG("AIL_set_listener_3D_orientation", miles::ArgHandle(driver), miles::Arg(xFace), miles::Arg(yFace),
              miles::Arg(zFace), miles::Arg(xUp), miles::Arg(yUp), miles::Arg(zUp));
    if (IsOpen(driver)) {
        driver->listener->SetOrientation(xFace, yFace, zFace, xUp, yUp, zUp, DS3D_IMMEDIATE);
    }
}

void AIL_listener_3D_position(HDIGDRIVER driver, float* x, float* y, float* z)
{
    MILES_LOG("AIL_listener_3D_position", miles::ArgHandle(driver), miles::ArgPtr(x), miles::ArgPtr(y),
              miles::ArgPtr(z));
    // Starts at zero, so a handle that is not open reads as 0, 0, 0. Any output pointer may be
    // null.
    D3DVECTOR v = {};
    if (IsOpen(driver)) {
        driver->listener->GetPosition(&v);
    }
    if (x) *x = v.x;
    if (y) *y = v.y;
    if (z) *z = v.z;
}

void AIL_listener_3D_velocity(HDIGDRIVER driver, float* dx, float* dy, float* dz)
{
    MILES_LOG("AIL_listener_3D_velocity", miles::ArgHandle(driver), miles::ArgPtr(dx), miles::ArgPtr(dy),
              miles::ArgPtr(dz));
    D3DVECTOR v = {};
    if (IsOpen(driver)) {
        driver->listener->GetVelocity(&v);
    }
    if (dx) *dx = v.x;
    if (dy) *dy = v.y;
    if (dz) *dz = v.z;
}

void AIL_listener_3D_orientation(HDIGDRIVER driver, float* xFace, float* yFace, float* zFace, float* xUp, float* yUp,
                                 float* zUp)
{
    MILES_LOG("AIL_listener_3D_orientation", miles::ArgHandle(driver), miles::ArgPtr(xFace), miles::ArgPtr(yFace),
              miles::ArgPtr(zFace), miles::ArgPtr(xUp), miles::ArgPtr(yUp), miles::ArgPtr(zUp));
    // With no open driver both vectors come back as zero, which is no usable direction, so callers
    // should not pass them on as an orientation.
    D3DVECTOR face = {}, up = {};
    if (IsOpen(driver)) {
        driver->listener->GetOrientation(&face, &up);
    }
    if (xFace) *xFace = face.x;
    if (yFace) *yFace = face.y;
    if (zFace) *zFace = face.z;
    if (xUp) *xUp = up.x;
    if (yUp) *yUp = up.y;
    if (zUp) *zUp = up.z;
}
