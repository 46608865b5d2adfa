/*
 * Draws a list of geometry by calling RenderImmediate on its non-null entries in list order, and
 * keeps the shared default processor in a counted global pointer.
 */
#include "engine/main/render/NiRenderListProcessor.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_ROOT_RTTI(NiRenderListProcessor);

NiRenderListProcessorPtr g_spDefaultRenderListProcessor;

void NiRenderListProcessor::PreRenderProcessList(const GeometryArray* input, GeometryArray*, void*)
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (!input || !renderer) {
        return;
    }
    for (unsigned int i = 0; i < input->GetSize(); ++i) {
        if (NiGeometry* geometry = input->GetAt(i)) {
            geometry->RenderImmediate(renderer);
        }
    }
}

void NiRenderListProcessor::PostRenderProcessList(GeometryArray*, void*)
{
}

void NiRenderListProcessor::CreateDefaultProcessor()
{
    if (!g_spDefaultRenderListProcessor) {
        g_spDefaultRenderListProcessor = new NiRenderListProcessor();
    }
}

void NiRenderListProcessor::ReleaseDefaultProcessor()
{
    // Drops only this reference: a processor still held elsewhere lives on, and a later
    // CreateDefaultProcessor makes a new one.
    g_spDefaultRenderListProcessor = nullptr;
}
