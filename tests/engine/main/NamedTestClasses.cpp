#include "NamedTestClasses.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiDitherProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiRendererSpecificProperty.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/main/object/NifStream.h"

namespace test {

NI_IMPLEMENT_RTTI(TestNamedObject, NiObjectNET);
NI_IMPLEMENT_RTTI(TestController, NiTimeController);
NI_IMPLEMENT_RTTI(TestProbeProperty, NiProperty);
NI_IMPLEMENT_RTTI(TestTexturingProperty, NiProperty);
NI_IMPLEMENT_RTTI(TestMathObject, NiObject);

// Neither static log is emptied by the code here, so entries from earlier tests remain until a
// test clears them. This one holds plain pointers that do not keep controllers alive: compare
// them, but do not follow them once a controller may be gone.
std::vector<const TestController*> TestController::ms_kUpdateOrder;
std::vector<int> TestProbeProperty::ms_kDestroyedTypes;

NiObject* TestNamedObject::CreateClone(NiCloneContext& context)
{
    // A clone must be created as the concrete class, with CopyMembers then filling in the
    // inherited state.
    auto* copy = new TestNamedObject();
    CopyMembers(copy, context);
    return copy;
}

void TestController::Update(float time)
{
    // Two records of one call: the time goes into this controller's own list, the controller
    // itself into the shared one. Updating A at 1.0 and then B at 2.0 leaves one time in each list
    // and the order A, B.
    m_kUpdates.push_back(time);
    ms_kUpdateOrder.push_back(this);
}

NiObject* TestController::CreateClone(NiCloneContext& context)
{
    auto* copy = new TestController();
    CopyMembers(copy, context);
    // CopyMembers is inherited and does not know the flags declared in this class, so they are
    // copied by hand; a new flag needs a line here too. The recorded times are left out on purpose
    // of a clone starting with an empty history.
    copy->m_bChangesVertices = m_bChangesVertices;
    copy->m_bWrites = m_bWrites;
    return copy;
}

TestProbeProperty::~TestProbeProperty()
{
    // The type code is logged because the object itself is about to vanish; the static list is
    // what a test can still read afterwards.
    ms_kDestroyedTypes.push_back(m_iType);
}

void TestMathObject::LoadFromStream(NifStream& stream)
{
    // The base part comes first, then the values in exactly the order SaveToStream writes them.
    // The reads here carry no field names, so swapping two lines in only one of the methods would
    // load values into the wrong members.
    NiObject::LoadFromStream(stream);
    m_kPoint.LoadBinary(stream);
    m_kMatrix.LoadBinary(stream);
    m_kTransform.LoadBinary(stream);
    m_kQuaternion.LoadBinary(stream);
    m_kPlane.LoadBinary(stream);
    m_kColor.LoadBinary(stream);
    m_kColorA.LoadBinary(stream);
}

void TestMathObject::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    m_kPoint.SaveBinary(stream);
    m_kMatrix.SaveBinary(stream);
    m_kTransform.SaveBinary(stream);
    m_kQuaternion.SaveBinary(stream);
    m_kPlane.SaveBinary(stream);
    m_kColor.SaveBinary(stream);
    m_kColorA.SaveBinary(stream);
}

// TestProbeProperty and TestTexturingProperty are absent because they declare only RTTI, without
// the streamable macro that the other test classes use to get CreateObject.
void RegisterNamedTestClasses()
{
    NifStream::RegisterStreamableClass("NiAlphaProperty", NiAlphaProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiDitherProperty", NiDitherProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiFogProperty", NiFogProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiMaterialProperty", NiMaterialProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiRendererSpecificProperty", NiRendererSpecificProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiShadeProperty", NiShadeProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiSpecularProperty", NiSpecularProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiStencilProperty", NiStencilProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiVertexColorProperty", NiVertexColorProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiWireframeProperty", NiWireframeProperty::CreateObject);
    NifStream::RegisterStreamableClass("NiZBufferProperty", NiZBufferProperty::CreateObject);
    NifStream::RegisterStreamableClass("TestNamedObject", TestNamedObject::CreateObject);
    NifStream::RegisterStreamableClass("TestController", TestController::CreateObject);
    NifStream::RegisterStreamableClass("TestMathObject", TestMathObject::CreateObject);
}

// Call ReleasePropertyDefaults once the tests are done. A property type added to one of the two
// functions must be added to the other, or its default is left unreleased.
void CreatePropertyDefaults()
{
    NiAlphaProperty::CreateDefault();
    NiDitherProperty::CreateDefault();
    NiFogProperty::CreateDefault();
    NiMaterialProperty::CreateDefault();
    NiRendererSpecificProperty::CreateDefault();
    NiShadeProperty::CreateDefault();
    NiSpecularProperty::CreateDefault();
    NiStencilProperty::CreateDefault();
    TestTexturingProperty::CreateDefault();
    NiVertexColorProperty::CreateDefault();
    NiWireframeProperty::CreateDefault();
    NiZBufferProperty::CreateDefault();
}

void ReleasePropertyDefaults()
{
    NiAlphaProperty::ReleaseDefault();
    NiDitherProperty::ReleaseDefault();
    NiFogProperty::ReleaseDefault();
    NiMaterialProperty::ReleaseDefault();
    NiRendererSpecificProperty::ReleaseDefault();
    NiShadeProperty::ReleaseDefault();
    NiSpecularProperty::ReleaseDefault();
    NiStencilProperty::ReleaseDefault();
    TestTexturingProperty::ReleaseDefault();
    NiVertexColorProperty::ReleaseDefault();
    NiWireframeProperty::ReleaseDefault();
    NiZBufferProperty::ReleaseDefault();
}

} // namespace test
