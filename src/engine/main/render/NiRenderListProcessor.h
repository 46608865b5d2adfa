#pragma once
// Turns a list of geometry into draw calls. The base processor draws every geometry of the list,
// in order, on the current renderer; subclasses may sort, filter or batch instead.
//
// The core library's start-up makes one base processor, the default, and its shutdown drops it.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NiTPointerArray.h"

class NiGeometry;

class NiRenderListProcessor : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;

    using GeometryArray = NiTPointerArray<NiGeometry*>;

    NiRenderListProcessor() = default;
    ~NiRenderListProcessor() override = default;

    // --- the virtual operations after NiRefObject's, in this order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    // Base: RenderImmediate of every geometry of `input` (null: nothing) on the current renderer
    // (none: nothing); `output` and `userData` are for subclasses.
    virtual void PreRenderProcessList(const GeometryArray* input, GeometryArray* output, void* userData);
    virtual void PostRenderProcessList(GeometryArray* output, void* userData);  // base: nothing

    static void CreateDefaultProcessor();   // nothing when it exists
    static void ReleaseDefaultProcessor();
};

using NiRenderListProcessorPtr = NiPointer<NiRenderListProcessor>;

// The default processor, between core start-up and shutdown.
extern NiRenderListProcessorPtr g_spDefaultRenderListProcessor;
