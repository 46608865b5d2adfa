#pragma once
// The fixture of the world-quad tests: the common UI set-up, the world-quad property templates and the
// world-view fake, answering with a test camera whose rotation the test chooses. The world engine's
// rotation form (column 0 up, column 1 right) is built from the camera's own frame (direction, up,
// right in columns 0, 1, 2).

#include "support/ui/UITestSupport.h"

#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"

#include "client/ui/BillboardProperties.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/math/NiMat3.h"

namespace test {

template <class Base>
class WorldQuadTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        CreateBillboardProperties();
        m_spCamera = new NiCamera();
        m_kCamera.pCamera = m_spCamera;
        AimCamera(NiMat3::IDENTITY, NiPoint3(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        DeleteBillboardProperties();
        Base::TearDown();
    }

    // The world engine's rotation with the given up and right columns.
    static NiMat3 EngineRotation(const NiPoint3& kUp, const NiPoint3& kRight)
    {
        NiMat3 kRotation = NiMat3::IDENTITY;
        kRotation.SetCol(0, kUp);
        kRotation.SetCol(1, kRight);
        kRotation.SetCol(2, kUp.UnitCross(kRight));
        return kRotation;
    }

    // The camera at a place with a frame (columns: direction, up, right); the fake answers with its
    // up and right in the world engine's form.
    void AimCamera(const NiMat3& kFrame, const NiPoint3& kPlace)
    {
        m_spCamera->SetRotate(kFrame);
        m_spCamera->SetTranslate(kPlace);
        m_spCamera->Update(0.0f);
        m_kCamera.kAxes = EngineRotation(kFrame.GetCol(1), kFrame.GetCol(2));
    }

    NiPointer<NiCamera> m_spCamera;
    FakeWorldView m_kView;
    FakeCameraView m_kCamera;
};

} // namespace test
