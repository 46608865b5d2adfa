/*
 * Declares the ambient light, which adds no data to NiLight and differs from it by its effect type
 * and run-time type.
 */
#pragma once
// A light without position or direction (effect type 0).

#include "engine/main/scene/NiLight.h"

class NiAmbientLight : public NiLight {
    NI_DECLARE_STREAMABLE(NiAmbientLight)

public:
    NiAmbientLight();

    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiAmbientLight* copy, NiCloneContext& context);
};

using NiAmbientLightPtr = NiPointer<NiAmbientLight>;
