// The Direct3D 9 test doubles the renderer tests stand on: what the recording device logs and how it
// is scripted, the fake IDirect3D9's device creation, and pass-through to Wine's real device.
#include "Dx9TestSupport.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "support/TestWindow.h"
#include "support/d3d9/FakeDirect3D9.h"
#include "support/d3d9/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using test::ComRef;
using test::FakeDirect3D9;
using test::RecordingDevice;

// Buffer numbers in the log run across both buffer types in creation order, so the vertex buffer
// is 1 and the index buffer 2. Flags are logged in decimal: D3DLOCK_NOOVERWRITE is 0x1000, hence
// the 4096 expected below.
TEST(RecordingDevice, BufferLocksAreLoggedWithTheBytesWritten)
{
    auto device = test::MakeDevice();
    ComRef<IDirect3DVertexBuffer9> vertices;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, vertices.Out(), nullptr),
              D3D_OK);
    ComRef<IDirect3DIndexBuffer9> indices;
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, indices.Out(), nullptr), D3D_OK);
    // Drops the two creation calls, so the exact list compared below holds lock traffic alone.
    device->Log().Clear();

    void* data = nullptr;
    // Locks bytes 16 to 23 of the 64. The Unlock record must carry just those eight bytes, not the
    // whole buffer.
    ASSERT_EQ(vertices->Lock(16, 8, &data, D3DLOCK_NOOVERWRITE), D3D_OK);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(data, bytes, sizeof bytes);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    ASSERT_EQ(indices->Unlock(), D3D_OK);

    EXPECT_EQ(device->Log().Texts(), (std::vector<std::string>{"VertexBuffer::Lock(1, 16, 8, 4096)",
                                                               "VertexBuffer::Unlock(1)", "IndexBuffer::Lock(2, 0, 0, 0)",
                                                               "IndexBuffer::Unlock(2)"}));
    EXPECT_EQ(device->Log().Calls("VertexBuffer::Unlock")[0].data, std::vector<uint8_t>(bytes, bytes + 8));
    EXPECT_EQ(device->Log().Calls("IndexBuffer::Unlock")[0].data.size(), 12u) << "size 0 locks the whole buffer";

    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(vertices->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 64u);
    EXPECT_EQ(desc.FVF, DWORD(D3DFVF_XYZ));
    // 60 + 8 = 68 passes the 64-byte end, so the lock is refused rather than shortened.
    EXPECT_EQ(vertices->Lock(60, 8, &data, 0), D3DERR_INVALIDCALL) << "beyond the end";

    ASSERT_EQ(device->SetStreamSource(0, vertices.Get(), 0, 12), D3D_OK);
    ComRef<IDirect3DVertexBuffer9> bound;
    UINT offset = 1;
    UINT stride = 0;
    // GetStreamSource adds a reference to the buffer it returns, which is why the result goes into
    // a ComRef that releases it.
    ASSERT_EQ(device->GetStreamSource(0, bound.Out(), &offset, &stride), D3D_OK);
    EXPECT_EQ(bound.Get(), vertices.Get());
    EXPECT_EQ(stride, 12u);
}

TEST(RecordingDevice, ScriptedResultsAnswerInOrder)
{
    auto device = test::MakeDevice();
    // A queued result is used up by one call, while a set result stays until it is cleared. The
    // queue is asked first, so the calls answer DEVICELOST once and then DEVICENOTRESET each time.
    device->Script().QueueResult("TestCooperativeLevel", D3DERR_DEVICELOST);
    device->Script().SetResult("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    device->Script().ClearResult("TestCooperativeLevel");
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // Scripted failures are logged like successes: three failing calls plus the one after
    // ClearResult make four.
    EXPECT_EQ(device->Log().Count("TestCooperativeLevel"), 4u);

    device->Script().QueueResult("CreateVertexBuffer", E_OUTOFMEMORY);
    // Starts as a non-null dummy, so the check below proves that a failed creation writes null to
    // the out parameter. The dummy is never dereferenced.
    IDirect3DVertexBuffer9* buffer = reinterpret_cast<IDirect3DVertexBuffer9*>(1);
    EXPECT_EQ(device->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &buffer, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(buffer, nullptr);

    // The editor changes one field of what GetDeviceCaps reports; the blend stage count checked
    // next shows that the other limits keep their values.
    device->SetCapsEditor([](D3DCAPS9& caps) { caps.MaxVertexShaderConst = 0; });
    EXPECT_EQ(test::CapsOf(device.Get()).MaxVertexShaderConst, 0u);
    EXPECT_EQ(test::CapsOf(device.Get()).MaxTextureBlendStages, 8u);
}

TEST(FakeDirect3D9, CreateDeviceLowersTheBackBufferCountAndHandsOutRecordingDevices)
{
    auto d3d = ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::Create());
    d3d->Adapters().push_back(test::FakeAdapter::Default());
    // Set before any device exists. The caps read from the created device further down show that
    // the edit reaches it.
    d3d->Answer().capsEditor = [](D3DDEVTYPE, D3DCAPS9& caps) { caps.PixelShaderVersion = D3DPS_VERSION(1, 1); };

    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 320;
    pp.BackBufferHeight = 200;
    pp.BackBufferCount = 5;
    pp.Windowed = TRUE;
    ComRef<IDirect3DDevice9> device;
    // Asking for 5 back buffers fails but writes 3 into pp. The later calls reuse the same pp, so
    // the count no longer stands in their way and each one tests its own condition.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, device.Out()),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pp.BackBufferCount, 3u) << "lowered in the caller's parameters";
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, device.Out()),
              D3DERR_NOTAVAILABLE)
        << "the adapter has no REF device";
    d3d->Script().QueueResult("CreateDevice", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, device.Out()),
              D3DERR_OUTOFVIDEOMEMORY);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, device.Out()),
              D3D_OK);
    // Counts every attempt: back buffer count, REF, scripted out of memory, and the one that
    // succeeds.
    EXPECT_EQ(d3d->Log().Count("CreateDevice"), 4u);
    // The cast to the interface type lets the concrete recording device be compared with the
    // pointer handed to the caller.
    ASSERT_EQ(static_cast<IDirect3DDevice9*>(d3d->LastDevice()), device.Get());

    D3DDEVICE_CREATION_PARAMETERS creation{};
    ASSERT_EQ(device->GetCreationParameters(&creation), D3D_OK);
    EXPECT_EQ(creation.BehaviorFlags, DWORD(D3DCREATE_MIXED_VERTEXPROCESSING));
    EXPECT_EQ(test::CapsOf(device.Get()).PixelShaderVersion, DWORD(D3DPS_VERSION(1, 1))) << "edited caps";
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(device->GetDisplayMode(0, &mode), D3D_OK);
    // The width asked for in pp comes back as the display mode's width, although no real display
    // is behind this device.
    EXPECT_EQ(mode.Width, 320u);
    ComRef<IDirect3D9> parent;
    ASSERT_EQ(device->GetDirect3D(parent.Out()), D3D_OK);
    EXPECT_EQ(parent.Get(), static_cast<IDirect3D9*>(d3d.Get()));
}

// Needs a working Direct3D 9 on the machine, so a missing interface or device skips the test
// instead of failing it.
TEST(RecordingDevice, PassesThroughToWinesDevice)
{
    IDirect3D9* real = Direct3DCreate9(D3D_SDK_VERSION);
    if (!real) {
        GTEST_SKIP() << "Direct3DCreate9 failed on this display";
    }
    auto d3d = ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::PassThrough(real));
    // Gives up the test's own reference; from here the real interface is reached through the fake.
    real->Release();
    test::TestD3D9Device::Options options;
    options.d3d = d3d.Get();
    test::TestD3D9Device window(options);
    if (!window.IsValid()) {
        GTEST_SKIP() << "no Direct3D 9 device: " << window.Error();
    }
    RecordingDevice* device = d3d->LastDevice();
    ASSERT_EQ(static_cast<IDirect3DDevice9*>(device), window.Device());
    ASSERT_FALSE(device->IsStandalone());

    {
        // The manager writes through the recording device, while the checks read from Inner(),
        // past the wrapper. A state that was only logged and not forwarded would fail here. The
        // block ends the manager's life before the buffer checks start.
        NiDX9RenderStateManagerPtr manager =
            NiDX9RenderStateManager::Create(nullptr, device, test::CapsOf(device), true);
        manager->InitializeDefaults();
        DWORD value = 0;
        ASSERT_EQ(device->Inner()->GetRenderState(D3DRS_CULLMODE, &value), D3D_OK);
        EXPECT_EQ(value, DWORD(D3DCULL_CW)) << "the real device holds the engine's default";
        ASSERT_EQ(device->Inner()->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
        EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
        manager->PurgeMaterial(NiMaterialProperty::GetDefault());
    }

    ComRef<IDirect3DVertexBuffer9> vertices;
    ASSERT_EQ(device->CreateVertexBuffer(48, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, vertices.Out(), nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memset(data, 0x5A, 48);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    // The log was not cleared in this test, so back() picks the newest Unlock. The full 48 bytes
    // are expected because a lock of size 0 covers the whole buffer.
    EXPECT_EQ(device->Log().Calls("VertexBuffer::Unlock").back().data, std::vector<uint8_t>(48, 0x5A));
    ASSERT_EQ(device->SetStreamSource(0, vertices.Get(), 0, 12), D3D_OK);
    ComRef<IDirect3DVertexBuffer9> bound;
    UINT offset = 0;
    UINT stride = 0;
    ASSERT_EQ(device->GetStreamSource(0, bound.Out(), &offset, &stride), D3D_OK);
    EXPECT_EQ(bound.Get(), vertices.Get()) << "the wrapper comes back, not the real buffer";
    // Unbinds the buffer before the local references to it are released.
    EXPECT_EQ(device->SetStreamSource(0, nullptr, 0, 0), D3D_OK);
}
