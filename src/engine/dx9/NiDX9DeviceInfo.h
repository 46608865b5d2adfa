#pragma once
// What one device type (HAL or REF) of an adapter can do: its capabilities, the back-buffer formats
// it renders windowed or full screen, and the format lookups the renderer makes when it creates or
// resets the device.

#include "engine/dx9/NiDX9Formats.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTArray.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9DisplayFormatInfo;

class NiDX9DeviceInfo : public NiMemObject {
public:
    explicit NiDX9DeviceInfo(D3DDEVTYPE deviceType);
    ~NiDX9DeviceInfo();
    NiDX9DeviceInfo(const NiDX9DeviceInfo&) = delete;
    NiDX9DeviceInfo& operator=(const NiDX9DeviceInfo&) = delete;

    // Reads the capabilities (a failure leaves DeviceType 0 and no formats), then adds one display
    // format entry per candidate format that has at least one mode: always usable full screen, usable
    // windowed when CheckDeviceType on `desktopFormat` accepts it. Zero candidates are skipped.
    void Build(IDirect3D9* d3d, UINT adapter, D3DFORMAT desktopFormat, const D3DFORMAT* candidates,
               uint32_t candidateCount);

    D3DDEVTYPE GetDeviceType() const { return m_eDeviceType; }
    // False when the capabilities could not be read: the adapter has no such device.
    bool IsValid() const { return m_kCaps.DeviceType != 0; }
    const D3DCAPS9& GetCaps() const { return m_kCaps; }
    uint32_t GetDisplayFormatCount() const { return m_kFormats.GetSize(); }
    const NiDX9DisplayFormatInfo* GetDisplayFormat(uint32_t index) const;
    const NiDX9DisplayFormatInfo* FindDisplayFormat(D3DFORMAT format) const;  // the first entry, or null
    // True when the desktop's format has an entry with its windowed flag set.
    bool CanRenderWindowed() const { return m_bDesktopWindowed; }

    // The first entry usable windowed (or full screen) whose format has `bits` bits per pixel, as the
    // renderer's frame-buffer code; FBFMT_UNKNOWN when none.
    NiDX9FrameBufferFormat FindFrameBufferFormat(bool windowed, uint32_t bits) const;
    // The full-screen depth/stencil candidate closest to the request for that display and render-target
    // format; D3DFMT_UNKNOWN when nothing fits. Stencil 1 asks for 15/1 up to depth 16, else 24/1;
    // more stencil asks for 24/8. A candidate replaces the choice when neither its depth nor its
    // stencil distance is larger, so later candidates win ties.
    D3DFORMAT FindDepthStencilFormat(D3DFORMAT displayFormat, D3DFORMAT renderTarget, uint32_t depthBits,
                                     uint32_t stencilBits) const;

private:
    D3DDEVTYPE m_eDeviceType;
    D3DCAPS9 m_kCaps;
    NiTPrimitiveArray<NiDX9DisplayFormatInfo*> m_kFormats;
    bool m_bDesktopWindowed = false;
};
