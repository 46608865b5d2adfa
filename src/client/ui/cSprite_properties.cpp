// The property templates: the four shared UI quad properties of cSprite and the three of the world
// quads.
#include "client/ui/BillboardProperties.h"
#include "client/ui/cSprite.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

namespace {

// The default alpha flag word with blending switched on (source alpha, inverse source alpha, no test).
constexpr uint16_t kBlendAlphaFlags = NiAlphaProperty::DEFAULT_FLAGS | NiAlphaProperty::ALPHA_BLEND_MASK;
// Stops the build if a change to the engine's flag constants would alter the word that both alpha
// templates use.
static_assert(kBlendAlphaFlags == 237);

// Templates for the screen quads, null until CreateSharedProperties. AttachSharedClones gives each
// quad copies, so changing one quad's property leaves the others alone.
NiAlphaPropertyPtr s_spAlpha;
NiTexturingPropertyPtr s_spTexturing;
NiZBufferPropertyPtr s_spZBuffer;
NiVertexColorPropertyPtr s_spVertexColor;

// Templates for the world quads. The getters below hand out these very objects, not copies.
NiAlphaPropertyPtr s_spWorldAlpha;
NiZBufferPropertyPtr s_spWorldZBuffer;
NiMaterialPropertyPtr s_spWorldMaterial;

} // namespace

void cSprite::CreateSharedProperties()
{
    s_spAlpha = new NiAlphaProperty();
    s_spAlpha->SetFlags(kBlendAlphaFlags);
    s_spAlpha->SetTestRef(0);

    // First map present, bilinear, repeating in both directions; texel colour times vertex colour.
    s_spTexturing = new NiTexturingProperty();
    s_spTexturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                           NiTexturingProperty::FILTER_BILERP));
    s_spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);

    // No depth test, no depth write.
    s_spZBuffer = new NiZBufferProperty();
    // Clearing only the test and write bits keeps the rest of the default flag word.
    s_spZBuffer->SetFlags(NiZBufferProperty::DEFAULT_FLAGS &
                        ~(NiZBufferProperty::ZBUFFER_TEST_MASK | NiZBufferProperty::ZBUFFER_WRITE_MASK));

    // Vertex colours as the emissive source, emissive-only lighting.
    s_spVertexColor = new NiVertexColorProperty();
    s_spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    s_spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
}

void cSprite::DeleteSharedProperties()
{
    // Drops only the references held here; clones already attached to quads are separate objects
    // and stay with them.
    s_spAlpha = nullptr;
    s_spTexturing = nullptr;
    s_spZBuffer = nullptr;
    s_spVertexColor = nullptr;
}

bool cSprite::HasSharedProperties()
{
    // The alpha template answers for all four, because they are created and released together.
    return s_spAlpha != nullptr;
}

void AttachPropertyClone(NiAVObject* pObject, NiProperty* pTemplate)
{
    if (pTemplate == nullptr)
        return;
    NiObject* pCopy = pTemplate->Clone();
    // AddProperty takes a reference to the copy. If the cast fails nobody holds it, so a
    // short-lived smart pointer takes the only reference and frees the copy as it goes out of
    // scope.
    if (NiProperty* pProperty = NiTypeCastTo<NiProperty>(pCopy))
        pObject->AddProperty(pProperty);
    else
        NiPointer<NiObject> spDiscard(pCopy);
}

void cSprite::AttachSharedClones(NiAVObject* pQuad, bool bAll)
{
    AttachPropertyClone(pQuad, s_spAlpha);
    // Without bAll the quad gets blending and vertex colour only, and its texturing and depth
    // properties are left to the caller.
    if (bAll) {
        AttachPropertyClone(pQuad, s_spTexturing);
        AttachPropertyClone(pQuad, s_spZBuffer);
    }
    AttachPropertyClone(pQuad, s_spVertexColor);
}

void CreateBillboardProperties()
{
    // A repeated call keeps the existing objects, so pointers already handed out by the getters
    // still match the current templates.
    if (s_spWorldAlpha)
        return;
    s_spWorldAlpha = new NiAlphaProperty();
    s_spWorldAlpha->SetFlags(kBlendAlphaFlags);

    s_spWorldZBuffer = new NiZBufferProperty();
    // The depth test stays on, so nearer geometry hides these quads, but they write no depth and
    // so do not hide what is drawn after them.
    s_spWorldZBuffer->SetFlags(NiZBufferProperty::DEFAULT_FLAGS & ~NiZBufferProperty::ZBUFFER_WRITE_MASK);

    s_spWorldMaterial = new NiMaterialProperty();
    s_spWorldMaterial->SetEmittance(NiColor(0.98f, 0.98f, 0.98f));
    s_spWorldMaterial->SetAlpha(1.0f);
}

void DeleteBillboardProperties()
{
    s_spWorldAlpha = nullptr;
    s_spWorldZBuffer = nullptr;
    s_spWorldMaterial = nullptr;
}

NiAlphaProperty* GetBillboardAlphaProperty()
{
    // Null before CreateBillboardProperties and after DeleteBillboardProperties. A change made
    // through this pointer shows on everything that shares the object.
    return s_spWorldAlpha;
}

NiZBufferProperty* GetBillboardZBufferProperty()
{
    return s_spWorldZBuffer;
}

NiMaterialProperty* GetBillboardMaterialProperty()
{
    return s_spWorldMaterial;
}
