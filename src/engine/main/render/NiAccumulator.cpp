/*
 * Holds the camera, as a borrowed pointer, from BeginAccumulation until EndAccumulation.
 */
#include "engine/main/render/NiAccumulator.h"

NI_IMPLEMENT_RTTI(NiAccumulator, NiObject);

void NiAccumulator::BeginAccumulation(const NiCamera* camera)
{
    m_pkCamera = camera;
}

void NiAccumulator::EndAccumulation()
{
    m_pkCamera = nullptr;
}
