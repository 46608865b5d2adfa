#pragma once
// Test stand-ins for the named-object, controller, property and renderer tests: a concrete named
// object, a controller that records its calls, a property with a chosen type code, a texturing
// stand-in that fills the texturing default slot, and an object that streams every math type. The
// renderer that records purges is TestRenderer.

#include "support/engine/TestRenderer.h"

#include "engine/main/math/NiBound.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/object/NiObjectNET.h"
#include "engine/main/math/NiPlane.h"
#include "engine/main/scene/NiProperty.h"
#include "engine/main/math/NiQuaternion.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/main/math/NiTransform.h"

#include <vector>

namespace test {

class TestNamedObject : public NiObjectNET {
    NI_DECLARE_STREAMABLE(TestNamedObject)

public:
    NiObject* CreateClone(NiCloneContext& context) override;
};

class TestController : public NiTimeController {
    NI_DECLARE_STREAMABLE(TestController)

public:
    void Update(float time) override;  // records the time and the global update order
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
    bool ChangesVertices() const override { return m_bChangesVertices; }
    bool WritesToStream() const override { return m_bWrites; }
    NiObject* CreateClone(NiCloneContext& context) override;

    std::vector<float> m_kUpdates;
    bool m_bChangesVertices = false;
    bool m_bWrites = true;

    static std::vector<const TestController*> ms_kUpdateOrder;  // every Update, across controllers
};

// A property whose type code the test chooses; counts its destructions in a shared log.
class TestProbeProperty : public NiProperty {
    NI_DECLARE_RTTI

public:
    explicit TestProbeProperty(int type) : m_iType(type) {}
    ~TestProbeProperty() override;
    int Type() const override { return m_iType; }

    static std::vector<int> ms_kDestroyedTypes;

private:
    int m_iType;
};

// Occupies the texturing slot (the texturing property itself is not part of these tests).
class TestTexturingProperty : public NiProperty {
    NI_DECLARE_RTTI
    NI_DECLARE_PROPERTY_TYPE(TestTexturingProperty, TYPE_TEXTURING)
};

// Streams one value of every math type in its stream form.
class TestMathObject : public NiObject {
    NI_DECLARE_STREAMABLE(TestMathObject)

public:
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;

    NiPoint3 m_kPoint;
    NiMat3 m_kMatrix;
    NiTransform m_kTransform;
    NiQuaternion m_kQuaternion;
    NiPlane m_kPlane;
    NiColor m_kColor;
    NiColorRGBA m_kColorA;
};

// The classes above that streams create, and every property class of the core library.
void RegisterNamedTestClasses();
// The default instance of every property type (the texturing stand-in included), and their release.
void CreatePropertyDefaults();
void ReleasePropertyDefaults();

} // namespace test
