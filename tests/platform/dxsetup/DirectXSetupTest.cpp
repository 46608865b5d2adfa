/*
 * Checks the DirectX version query against the machine's real Direct3D 9 and against replacement
 * functions installed as a hook. ScopedVersionHook keeps the function that was installed before it
 * and puts that back when its scope ends, so an early return from a test cannot leave a
 * replacement behind. The replacements answer differently from the built-in query, 902 against 904
 * for the revision, which shows who replied.
 */
#include "platform/dxsetup/DirectXSetup.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <d3d9.h>

namespace {

// Direct3D 9 as the test platform offers it, asked for directly.
bool Direct3D9Available()
{
    IDirect3D9* pDirect3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (pDirect3D == nullptr)
        return false;
    pDirect3D->Release();
    return true;
}

int OldDirectX(unsigned long* pdwVersion, unsigned long* pdwRevision)
{
    *pdwVersion = 0x00040008;
    *pdwRevision = 902;
    return 1;
}

int FailingQuery(unsigned long*, unsigned long*)
{
    return 0;
}

class ScopedVersionHook
{
public:
    explicit ScopedVersionHook(DirectXSetupVersionFn pfnHook) : m_pfnPrevious(SetDirectXSetupVersionHook(pfnHook)) {}
    ~ScopedVersionHook() { SetDirectXSetupVersionHook(m_pfnPrevious); }

private:
    DirectXSetupVersionFn m_pfnPrevious;
};

TEST(DirectXSetup, ReportsDirectX9WhenDirect3D9CanBeCreated)
{
    if (!Direct3D9Available())
        GTEST_SKIP() << "no Direct3D 9 on this machine: the query fails there by design";
    unsigned long dwVersion = 0, dwRevision = 0;
    ASSERT_NE(0, DirectXSetupGetVersion(&dwVersion, &dwRevision));
    EXPECT_EQ(0x00040009u, dwVersion);
    EXPECT_EQ(904u, dwRevision);
    EXPECT_NE(0, DirectXSetupGetVersion(nullptr, nullptr)) << "outputs are optional";
}

TEST(DirectXSetup, AHookScriptsTheAnswerUntilItIsRemoved)
{
    unsigned long dwVersion = 1, dwRevision = 2;
    {
        ScopedVersionHook hook(&OldDirectX);
        ASSERT_NE(0, DirectXSetupGetVersion(&dwVersion, &dwRevision));
        EXPECT_EQ(0x00040008u, dwVersion);
        EXPECT_EQ(902u, dwRevision);
    }
    {
        ScopedVersionHook hook(&FailingQuery);
        // Non-zero markers, different from each other, reveal an output that was cleared or
        // swapped by the failing query.
        dwVersion = 1;
        dwRevision = 2;
        EXPECT_EQ(0, DirectXSetupGetVersion(&dwVersion, &dwRevision));
        EXPECT_EQ(1u, dwVersion) << "a failed query leaves the outputs";
        EXPECT_EQ(2u, dwRevision);
    }
    // Setting a hook returns the one it replaces, so a null here means that none was left
    // installed.
    EXPECT_EQ(nullptr, SetDirectXSetupVersionHook(nullptr)) << "the scoped hooks restored the built-in query";
    EXPECT_EQ(Direct3D9Available() ? 1 : 0, DirectXSetupGetVersion(&dwVersion, &dwRevision) != 0 ? 1 : 0);
}

} // namespace
