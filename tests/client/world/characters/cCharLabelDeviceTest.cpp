// An overhead label drawn on Wine's device through a test camera and read back: its lines stack upward
// on the screen as they do in the world.
#include "client/object/CsC_AvObject.h"
#include "client/ui/BillboardProperties.h"
#include "client/ui/cText3D.h"
#include "client/world/characters/cCharLabel.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/math/NiFrustum.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/scene/NiCamera.h"

#include "support/client/FakeWorld.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"
#include "support/d3d9/RendererTestSupport.h"
#include "support/ui/DeviceTestSupport.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// The label's owner stands at the origin, 100 units tall, with a blue name.
class BlueNamed : public CsC_AvObject
{
public:
    NiColor GetNameColor() override { return NiColor(0.2f, 0.4f, 1.0f); }
    bool IsShowName() override { return true; }
};

// The rows a colour class covers on the screen.
struct sROWS
{
    int nTop = INT_MAX;
    int nBottom = -1;
    int nPixels = 0;
    void Add(int y)
    {
        nTop = std::min(nTop, y);
        nBottom = std::max(nBottom, y);
        ++nPixels;
    }
};

class CharLabelDeviceTest : public test::DeviceTest<test::FontTest>
{
protected:
    void SetUp() override
    {
        test::DeviceTest<test::FontTest>::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreateBillboardProperties();
        m_fSavedScale = cCharLabel::GetLabelScale();
        cCharLabel::SetLabelScale(0.01f);
        // 400 units in front of the label, looking along +x with +z up: the world's up is the screen's.
        const NiPoint3 kDirection(1.0f, 0.0f, 0.0f);
        const NiPoint3 kUp(0.0f, 0.0f, 1.0f);
        const NiPoint3 kRight = kDirection.Cross(kUp);
        NiMat3 kFrame;
        kFrame.SetCol(0, kDirection);
        kFrame.SetCol(1, kUp);
        kFrame.SetCol(2, kRight);
        m_spCamera = new NiCamera();
        m_spCamera->SetRotate(kFrame);
        m_spCamera->SetTranslate(NiPoint3(-400.0f, 0.0f, 160.0f));
        m_spCamera->SetViewFrustum(NiFrustum(-0.1f, 0.1f, 0.1f, -0.1f, 1.0f, 2000.0f, false));
        m_spCamera->Update(0.0f);
        m_kCamera.pCamera = m_spCamera;
        NiMat3 kEngineForm; // the world engine's form: column 0 up, column 1 right
        kEngineForm.SetCol(0, kUp);
        kEngineForm.SetCol(1, kRight);
        kEngineForm.SetCol(2, kUp.UnitCross(kRight));
        m_kCamera.kAxes = kEngineForm;
        m_kCamera.kCameraPos = m_spCamera->GetWorldTranslate(); // the eye for the text size
    }
    void TearDown() override
    {
        if (m_spCamera != nullptr) {
            m_kCamera.pCamera = nullptr;
            m_spCamera = nullptr;
            cCharLabel::SetLabelScale(m_fSavedScale);
            DeleteBillboardProperties();
        }
        test::DeviceTest<test::FontTest>::TearDown();
    }

    NiPixelDataPtr DrawLabel(cCharLabel& kLabel)
    {
        return DrawFrame(NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), [&] {
            m_kDevice.Renderer()->SetCameraData(m_spCamera->GetWorldLocation(), m_spCamera->GetWorldDirection(),
                                               m_spCamera->GetWorldUpVector(), m_spCamera->GetWorldRightVector(),
                                               m_spCamera->GetViewFrustum(), m_spCamera->GetViewPort());
            kLabel.Render();
        });
    }

    test::FakeWorld m_kWorld;
    test::FakeWorldView m_kView;
    test::FakeCameraView m_kCamera;
    NiPointer<NiCamera> m_spCamera;
    float m_fSavedScale = 1.0f;
};

TEST_F(CharLabelDeviceTest, TheNameIsDrawnAboveTheGuildLine)
{
    BlueNamed kOwner;
    cCharLabel kLabel;
    kLabel.Init(&kOwner, L"Owner");
    kLabel.SetGuildName(L"Wolves");
    ASSERT_TRUE(cCharLabel::IsReady(kLabel.GetNameText()));
    ASSERT_TRUE(cCharLabel::IsReady(kLabel.GetGuildText()));

    NiPixelDataPtr spScreen = DrawLabel(kLabel);
    ASSERT_NE(spScreen, nullptr);

    // Blue-dominated pixels are the name's, yellow ones (red and green over blue) the guild line's.
    sROWS kName;
    sROWS kGuild;
    for (uint32_t y = 0; y < spScreen->GetHeight(); ++y) {
        for (uint32_t x = 0; x < spScreen->GetWidth(); ++x) {
            const uint32_t uRgb = test::RgbAt(*spScreen, x, y);
            const int r = int((uRgb >> 16) & 0xFF);
            const int g = int((uRgb >> 8) & 0xFF);
            const int b = int(uRgb & 0xFF);
            if (b > r + 60 && b > 80)
                kName.Add(int(y));
            else if (r > b + 60 && g > b + 60)
                kGuild.Add(int(y));
        }
    }
    ASSERT_GT(kName.nPixels, 20) << "the name is drawn";
    ASSERT_GT(kGuild.nPixels, 20) << "the guild line is drawn";
    EXPECT_LT(kName.nBottom, kGuild.nTop) << "name rows " << kName.nTop << "-" << kName.nBottom << ", guild rows "
                                          << kGuild.nTop << "-" << kGuild.nBottom;
}

TEST_F(CharLabelDeviceTest, ALabelWhoseTextsWereLostIsDrawnAgainFromItsStrings)
{
    BlueNamed kOwner;
    cCharLabel kLabel;
    kLabel.Init(&kOwner, L"Owner");
    kLabel.GetNameText()->SetText3D(L""); // as a device reset leaves it: no picture
    ASSERT_FALSE(cCharLabel::IsReady(kLabel.GetNameText()));

    DrawLabel(kLabel); // nothing to draw, but the text is rebuilt
    ASSERT_TRUE(cCharLabel::IsReady(kLabel.GetNameText()));
    NiPixelDataPtr spScreen = DrawLabel(kLabel);
    ASSERT_NE(spScreen, nullptr);
    int nBlue = 0;
    for (uint32_t y = 0; y < spScreen->GetHeight(); ++y)
        for (uint32_t x = 0; x < spScreen->GetWidth(); ++x) {
            const uint32_t uRgb = test::RgbAt(*spScreen, x, y);
            if (int(uRgb & 0xFF) > int((uRgb >> 16) & 0xFF) + 60)
                ++nBlue;
        }
    EXPECT_GT(nBlue, 20);
}

} // namespace
