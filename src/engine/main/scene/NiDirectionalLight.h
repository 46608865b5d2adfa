#pragma once
// A light shining along a direction (effect type 3): the light's model +X axis carried into the
// world by its world rotation.

#include "engine/main/scene/NiLight.h"
#include "engine/main/math/NiPoint3.h"

class NiDirectionalLight : public NiLight {
    NI_DECLARE_STREAMABLE(NiDirectionalLight)

public:
    NiDirectionalLight();

    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }

    // The world transform, then the direction (column 0 of the world rotation); revision + 1.
    void UpdateWorldData() override;

    NiObject* CreateClone(NiCloneContext& context) override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiDirectionalLight* copy, NiCloneContext& context);

private:
    NiPoint3 m_kWorldDir = NiPoint3::UNIT_X;
};

using NiDirectionalLightPtr = NiPointer<NiDirectionalLight>;
