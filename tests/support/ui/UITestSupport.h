#pragma once
// The common set-up of the UI tests: a 1024 x 768 screen, the recording renderer as the current one,
// the shared quad properties, a temporary interface folder in which the tests write their pictures, and
// the host's recording fake. Everything is put back afterwards, the buttons' shared label record too:
// start-up code run by a test (InitInterfaceResources, cButton::InitSharedTextInfo) points it at the
// test's first font, which dies with the test, and a later test's labels would be measured with it.

#include "support/client/FakeUiHost.h"
#include "support/TempDir.h"
#include "support/engine/TestRenderer.h"

#include "client/ui/cText.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/geometry/NiScreenElementsData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

class UITest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets g_nScreenWidth / g_nScreenHeight (restored afterwards).
    void SetScreen(int nWidth, int nHeight);
    // Writes a 32-bit TGA of that size below the interface folder.
    void WriteTga(const std::string& kName, uint16_t width, uint16_t height);

    // The four corners of polygon 0 (positions and texture coordinates).
    static std::array<NiPoint3, 4> Positions(const NiScreenElementsData* pData);
    static std::array<NiPoint2, 4> TexCoords(const NiScreenElementsData* pData);

    NiPointer<TestRenderer> m_spRenderer;
    TempDir m_kFolder;
    FakeUiHost m_kHost;  // the engine and sound services, recorded

private:
    void* m_pSavedAppWindow = nullptr;
    int m_nSavedWidth = 0;
    int m_nSavedHeight = 0;
    std::string m_kSavedPath;
    cText::sTEXTINFO m_kSavedButtonText;
};

} // namespace test
