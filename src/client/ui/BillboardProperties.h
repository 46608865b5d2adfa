#pragma once
// The property templates of the camera-facing world quads: created at engine start
// (CreateBillboardProperties, from the engine facade's initialisation) and released at engine shutdown
// (DeleteBillboardProperties). A world quad attaches clones of them.
//   alpha: flag word 237, blending with source alpha / inverse source alpha, no alpha test;
//   depth: flag word 13, depth test on, depth write off;
//   material: emissive (0.98, 0.98, 0.98), alpha 1.0.

class NiAVObject;
class NiAlphaProperty;
class NiMaterialProperty;
class NiProperty;
class NiZBufferProperty;

void CreateBillboardProperties();  // a second call keeps the existing templates
void DeleteBillboardProperties();

// Null outside engine start .. shutdown.
NiAlphaProperty* GetBillboardAlphaProperty();
NiZBufferProperty* GetBillboardZBufferProperty();
NiMaterialProperty* GetBillboardMaterialProperty();

// Attaches a clone of a property template to an object (nothing for a null template); screen quads and
// world quads build their own properties this way.
void AttachPropertyClone(NiAVObject* pObject, NiProperty* pTemplate);
