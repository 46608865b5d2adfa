// Per-draw values are not computed yet: every parameter keeps the value the effect holds and
// answers "no value available".
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"

uint32_t NiD3DXEffectParamBinding::SetValue(ID3DXBaseEffect*, NiGeometry*, const NiSkinInstance*,
                                            const NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
                                            const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                            const NiBound&, uint32_t, bool)
{
    return RESULT_NO_VALUE;
}

void NiD3DXEffectParamBinding::ReleaseScratchBuffers() {}
