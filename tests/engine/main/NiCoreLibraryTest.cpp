// The core library's class table: every streamable core class under its file name, in registration
// order, each name creating the class it stands for.
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NiObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Name in the file -> class created (the same name unless an alias).
const std::pair<const char*, const char*> EXPECTED[] = {
    {"NiAdditionalGeometryData", "NiAdditionalGeometryData"}, {"NiAlphaAccumulator", "NiAlphaAccumulator"},
    {"NiAlphaProperty", "NiAlphaProperty"}, {"NiAmbientLight", "NiAmbientLight"},
    {"NiAutoNormalParticles", "NiParticles"}, {"NiAutoNormalParticlesData", "NiParticlesData"},
    {"NiBillboardNode", "NiBillboardNode"}, {"NiBinaryExtraData", "NiBinaryExtraData"},
    {"NiBooleanExtraData", "NiBooleanExtraData"}, {"NiBSPNode", "NiBSPNode"}, {"NiCamera", "NiCamera"},
    {"NiClusterAccumulator", "NiAlphaAccumulator"}, {"NiCollisionSwitch", "NiNode"},
    {"NiColorExtraData", "NiColorExtraData"}, {"NiDefaultAVObjectPalette", "NiDefaultAVObjectPalette"},
    {"NiDirectionalLight", "NiDirectionalLight"}, {"NiDitherProperty", "NiDitherProperty"},
    {"NiExtraData", "NiExtraData"}, {"NiFloatExtraData", "NiFloatExtraData"},
    {"NiFloatsExtraData", "NiFloatsExtraData"}, {"NiFogProperty", "NiFogProperty"},
    {"NiIntegerExtraData", "NiIntegerExtraData"}, {"NiIntegersExtraData", "NiIntegersExtraData"},
    {"NiLODNode", "NiLODNode"}, {"NiLines", "NiLines"}, {"NiLinesData", "NiLinesData"},
    {"NiMaterialProperty", "NiMaterialProperty"}, {"NiNode", "NiNode"}, {"NiPalette", "NiPalette"},
    {"NiParticles", "NiParticles"}, {"NiParticlesData", "NiParticlesData"},
    {"NiPersistentSrcTextureRendererData", "NiPersistentSrcTextureRendererData"}, {"NiPixelData", "NiPixelData"},
    {"NiPointLight", "NiPointLight"}, {"NiRangeLODData", "NiRangeLODData"},
    {"NiRendererSpecificProperty", "NiRendererSpecificProperty"}, {"NiScreenLODData", "NiScreenLODData"},
    {"NiScreenElements", "NiScreenElements"}, {"NiScreenElementsData", "NiScreenElementsData"},
    {"NiScreenTexture", "NiScreenTexture"}, {"NiShadeProperty", "NiShadeProperty"}, {"NiSkinData", "NiSkinData"},
    {"NiSkinInstance", "NiSkinInstance"}, {"NiSkinPartition", "NiSkinPartition"},
    {"NiSortAdjustNode", "NiSortAdjustNode"}, {"NiSourceTexture", "NiSourceTexture"},
    {"NiSourceCubeMap", "NiSourceCubeMap"}, {"NiSpecularProperty", "NiSpecularProperty"},
    {"NiSpotLight", "NiSpotLight"}, {"NiStencilProperty", "NiStencilProperty"},
    {"NiStringExtraData", "NiStringExtraData"}, {"NiStringsExtraData", "NiStringsExtraData"},
    {"NiSwitchNode", "NiSwitchNode"}, {"NiSwitchStringExtraData", "NiSwitchStringExtraData"},
    {"NiTextureEffect", "NiTextureEffect"}, {"NiTexturingProperty", "NiTexturingProperty"},
    {"NiTriShape", "NiTriShape"}, {"NiTriShapeData", "NiTriShapeData"},
    {"NiTriShapeDynamicData", "NiTriShapeDynamicData"}, {"NiTriStrips", "NiTriStrips"},
    {"NiTriStripsData", "NiTriStripsData"}, {"NiVectorExtraData", "NiVectorExtraData"},
    {"NiVertexColorProperty", "NiVertexColorProperty"}, {"NiVertWeightsExtraData", "NiVertWeightsExtraData"},
    {"NiWireframeProperty", "NiWireframeProperty"}, {"NiZBufferProperty", "NiZBufferProperty"},
    {"NiScreenSpaceCamera", "NiScreenSpaceCamera"}, {"NiScreenGeometry", "NiScreenGeometry"},
    {"NiScreenGeometryData", "NiScreenGeometryData"}, {"NiScreenPolygon", "NiScreenPolygon"},
};

} // namespace

// The table and EXPECTED are walked by the same index, so a class added to one needs a row at the
// same place in the other. The test works on the live registry: it notes what each name creates
// now, registers the library, checks it, unregisters it, then puts the earlier entries back.
TEST(NiCoreLibrary, RegistersEveryCoreClassUnderItsFileName)
{
    unsigned int count = 0;
    const NiCoreClassEntry* table = NiCoreLibraryClasses(count);
    // The loops below use count to index EXPECTED and saved as well as the table, so unequal sizes
    // have to end the test here instead of reading past an end.
    ASSERT_EQ(count, std::size(EXPECTED));

    // The test environment registers stand-ins under some of these names: put them back after.
    std::vector<NifStream::CreateFunction> saved;
    for (const auto& expected : EXPECTED) {
        // A name with no entry yet is stored as null instead of being left out, which keeps
        // saved[i] in step with EXPECTED[i].
        saved.push_back(NifStream::FindCreateFunction(expected.first));
    }

    NiCoreLibraryRegisterClasses();
    for (unsigned int i = 0; i < count; ++i) {
        // Position matters, not just presence: swapping two rows of the table fails here even
        // though both names still create the right objects.
        EXPECT_STREQ(table[i].m_pcName, EXPECTED[i].first) << "registration order, entry " << i;
        NifStream::CreateFunction create = NifStream::FindCreateFunction(EXPECTED[i].first);
        // Fatal, because the next statement calls through this pointer.
        ASSERT_NE(create, nullptr) << EXPECTED[i].first;
        // The smart pointer holds the object for one round of the loop only, so no more than one
        // created object is kept at a time.
        NiObjectPtr object = create();
        ASSERT_TRUE(object) << EXPECTED[i].first;
        // The created object reports its own class, which shows up aliases: the entry
        // "NiClusterAccumulator" must give an object that calls itself "NiAlphaAccumulator".
        EXPECT_STREQ(object->GetType()->GetName(), EXPECTED[i].second) << EXPECTED[i].first;
    }

    // Unregistering has to empty every listed name, including those that had an entry before the
    // test began. That is why the earlier functions were saved first.
    NiCoreLibraryUnregisterClasses();
    for (const auto& expected : EXPECTED) {
        EXPECT_EQ(NifStream::FindCreateFunction(expected.first), nullptr) << expected.first;
    }

    for (unsigned int i = 0; i < count; ++i) {
        // Null marks a name that had no entry at the start. Skipping it leaves that name
        // unregistered, as the test found it.
        if (saved[i]) {
            NifStream::RegisterStreamableClass(EXPECTED[i].first, saved[i]);
        }
    }
}
