#pragma once
// A scriptable IDirect3D9 for tests of adapter enumeration and device creation.
//
// Made with Create(), it answers from its adapter list and its scripted checks, and CreateDevice hands
// out standalone RecordingDevices with the adapter's capabilities. Made with PassThrough(real), it
// forwards every query it has no script for to Wine's real object, and CreateDevice hands out the
// real device wrapped in a RecordingDevice.
//
// Every call is logged (Log()); Script() overrides results by method name (a failing CreateDevice,
// GetDeviceCaps, ...). CreateDevice lowers a back-buffer count above the limit in the parameters it
// is given and fails with D3DERR_INVALIDCALL, as Direct3D 9 does.

#include "support/d3d9/ComObject.h"
#include "support/d3d9/D3D9CallLog.h"

#include <d3d9.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace test {

class RecordingDevice;

struct FakeAdapter {
    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> modes;      // all formats, in enumeration order
    std::map<D3DDEVTYPE, D3DCAPS9> caps;    // a device type without caps fails GetDeviceCaps and CreateDevice
    HMONITOR monitor = nullptr;

    // "Fake adapter", a 1024x768 X8R8G8B8 desktop with that one mode at 60 Hz, HAL capabilities of a
    // standalone RecordingDevice and no REF device.
    static FakeAdapter Default();
    void AddMode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format);
};

class FakeDirect3D9 final : public ComObject<IDirect3D9> {
public:
    // Scripted answers; an unset one passes through (PassThrough) or answers as noted.
    struct Answers {
        std::function<HRESULT(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer, BOOL windowed)>
            checkDeviceType;  // D3D_OK
        std::function<HRESULT(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resource, D3DFORMAT format)>
            checkDeviceFormat;  // D3D_OK
        std::function<HRESULT(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                              D3DMULTISAMPLE_TYPE multisample, DWORD* qualityLevels)>
            checkMultiSample;  // D3DERR_NOTAVAILABLE
        std::function<HRESULT(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTarget,
                              D3DFORMAT depthStencil)>
            checkDepthStencilMatch;  // D3D_OK
        std::function<HRESULT(UINT adapter, D3DDEVTYPE type, D3DFORMAT source, D3DFORMAT target)>
            checkFormatConversion;  // D3D_OK
        // Edits every capability record handed out, by GetDeviceCaps and by the devices made here.
        std::function<void(D3DDEVTYPE type, D3DCAPS9& caps)> capsEditor;
        UINT maxBackBufferCount = 3;
        // Sees every device before CreateDevice hands it out (to script it).
        std::function<void(RecordingDevice& device)> onDeviceCreated;
    };

    static FakeDirect3D9* Create();                       // one reference, the caller's; no adapters yet
    static FakeDirect3D9* PassThrough(IDirect3D9* real);  // takes a reference to `real`

    std::vector<FakeAdapter>& Adapters() { return m_adapters; }
    Answers& Answer() { return m_answers; }
    D3D9CallLog& Log() { return m_log; }
    D3D9Script& Script() { return m_script; }
    IDirect3D9* Inner() const { return m_inner; }
    // The device the last successful CreateDevice handed out (not counted; valid while it lives).
    RecordingDevice* LastDevice() const { return m_lastDevice; }

    // --- IDirect3D9 ---
    HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* initialize) override;
    UINT STDMETHODCALLTYPE GetAdapterCount() override;
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                                              WINBOOL windowed) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                                D3DRESOURCETYPE resource, D3DFORMAT format) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format,
                                                         WINBOOL windowed, D3DMULTISAMPLE_TYPE multisample,
                                                         DWORD* qualityLevels) override;
    HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                                     D3DFORMAT renderTarget, D3DFORMAT depthStencil) override;
    HRESULT STDMETHODCALLTYPE CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE type, D3DFORMAT source,
                                                          D3DFORMAT target) override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT adapter) override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviorFlags,
                                           D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

private:
    explicit FakeDirect3D9(IDirect3D9* inner);
    ~FakeDirect3D9() override;
    void Record(const char* name, std::initializer_list<int64_t> args, const void* data = nullptr,
                size_t bytes = 0)
    {
        m_log.Add(name, args, data, bytes);
    }
    const FakeAdapter* FindAdapter(UINT adapter) const;
    std::vector<D3DDISPLAYMODE> ModesOf(UINT adapter, D3DFORMAT format) const;

    IDirect3D9* m_inner;  // counted; null unless passing through
    std::vector<FakeAdapter> m_adapters;
    Answers m_answers;
    D3D9CallLog m_log;
    D3D9Script m_script;
    RecordingDevice* m_lastDevice = nullptr;
};

} // namespace test
