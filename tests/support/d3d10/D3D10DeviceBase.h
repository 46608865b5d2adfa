/*
 * Gives test devices a complete but inert ID3D10Device, so that a derived class writes only
 * IUnknown and the calls a test looks at. No state is held: what a setter receives can't be read
 * back through the matching getter, and getters leave their out parameters as the caller had them.
 * Calls that return an HRESULT fail, so the code under test takes its failure path until a derived
 * class overrides the call. AddRef, Release and QueryInterface stay pure virtual, which keeps the
 * class abstract.
 */
#pragma once
// An ID3D10Device whose every method does nothing: creations and queries answer E_NOTIMPL (and write
// no object), counts answer 0, state setters are dropped. The recording device derives from it and
// answers the calls the code under test makes; a method overridden nowhere is one no test reaches yet.
// IUnknown is left to the derived class.

#include <d3d10.h>

namespace test {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

class D3D10DeviceBase : public ID3D10Device {
public:
    // The buffers are neither stored nor given a reference, so binding one here doesn't extend its
    // life. RecordingD3D10Device overrides this and logs the slot range with the buffer addresses.
    void STDMETHODCALLTYPE VSSetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                                ID3D10Buffer* const* ppConstantBuffers) override
    {
    }
    // The array isn't read, so a null array or null entries, which unbind slots in Direct3D, pass
    // like any other argument.
    void STDMETHODCALLTYPE PSSetShaderResources(UINT StartSlot, UINT NumViews,
                                                ID3D10ShaderResourceView* const* ppShaderResourceViews) override
    {
    }
    // A null shader, which switches the stage off in Direct3D, makes no difference here. The
    // recording device logs the pointer, so a test there can tell the two apart.
    void STDMETHODCALLTYPE PSSetShader(ID3D10PixelShader* pPixelShader) override {}
    // Slot range and array go unchecked: a StartSlot plus NumSamplers beyond the API's limit
    // raises no error.
    void STDMETHODCALLTYPE PSSetSamplers(UINT StartSlot, UINT NumSamplers,
                                         ID3D10SamplerState* const* ppSamplers) override
    {
    }
    void STDMETHODCALLTYPE VSSetShader(ID3D10VertexShader* pVertexShader) override {}
    // No bound state is consulted, so a draw without layout, shaders or buffers passes silently.
    // The recording device logs the three arguments, which is how a test sees that a draw took
    // place.
    void STDMETHODCALLTYPE DrawIndexed(UINT IndexCount, UINT StartIndexLocation, INT BaseVertexLocation) override {}
    // The void return gives the caller no sign that nothing was drawn. A test that has to see this
    // call needs an override in its device.
    void STDMETHODCALLTYPE Draw(UINT VertexCount, UINT StartVertexLocation) override {}
    void STDMETHODCALLTYPE PSSetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                                ID3D10Buffer* const* ppConstantBuffers) override
    {
    }
    void STDMETHODCALLTYPE IASetInputLayout(ID3D10InputLayout* pInputLayout) override {}
    // The three arrays run in parallel, one entry per buffer, and none of them is read here. The
    // recording override needs all three before it logs their contents.
    void STDMETHODCALLTYPE IASetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer* const* ppVertexBuffers,
                                              const UINT* pStrides, const UINT* pOffsets) override
    {
    }
    // Format isn't checked against the index formats Direct3D accepts, and Offset isn't checked
    // against the buffer's size.
    void STDMETHODCALLTYPE IASetIndexBuffer(ID3D10Buffer* pIndexBuffer, DXGI_FORMAT Format, UINT Offset) override {}
    // Distinct from DrawIndexed: overriding one doesn't catch the other, so a device that counts
    // draws needs an override for each draw method its code can reach.
    void STDMETHODCALLTYPE DrawIndexedInstanced(UINT IndexCountPerInstance, UINT InstanceCount, UINT StartIndexLocation,
                                                INT BaseVertexLocation, UINT StartInstanceLocation) override
    {
    }
    void STDMETHODCALLTYPE DrawInstanced(UINT VertexCountPerInstance, UINT InstanceCount, UINT StartVertexLocation,
                                         UINT StartInstanceLocation) override
    {
    }
    void STDMETHODCALLTYPE GSSetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                                ID3D10Buffer* const* ppConstantBuffers) override
    {
    }
    void STDMETHODCALLTYPE GSSetShader(ID3D10GeometryShader* pShader) override {}
    // The topology isn't remembered, so IAGetPrimitiveTopology can't report it later.
    void STDMETHODCALLTYPE IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY Topology) override {}
    void STDMETHODCALLTYPE VSSetShaderResources(UINT StartSlot, UINT NumViews,
                                                ID3D10ShaderResourceView* const* ppShaderResourceViews) override
    {
    }
    void STDMETHODCALLTYPE VSSetSamplers(UINT StartSlot, UINT NumSamplers,
                                         ID3D10SamplerState* const* ppSamplers) override
    {
    }
    // Since the predicate is dropped, it can't suppress later draws, whatever PredicateValue says.
    void STDMETHODCALLTYPE SetPredication(ID3D10Predicate* pPredicate, WINBOOL PredicateValue) override {}
    void STDMETHODCALLTYPE GSSetShaderResources(UINT StartSlot, UINT NumViews,
                                                ID3D10ShaderResourceView* const* ppShaderResourceViews) override
    {
    }
    void STDMETHODCALLTYPE GSSetSamplers(UINT StartSlot, UINT NumSamplers,
                                         ID3D10SamplerState* const* ppSamplers) override
    {
    }
    // Neither the render targets nor the depth view gain a reference, so a test that counts
    // references sees no change from this call.
    void STDMETHODCALLTYPE OMSetRenderTargets(UINT NumViews, ID3D10RenderTargetView* const* ppRenderTargetViews,
                                              ID3D10DepthStencilView* pDepthStencilView) override
    {
    }
    // BlendFactor may be null, as in Direct3D, because it is never read.
    void STDMETHODCALLTYPE OMSetBlendState(ID3D10BlendState* pBlendState, const FLOAT BlendFactor[4],
                                           UINT SampleMask) override
    {
    }
    void STDMETHODCALLTYPE OMSetDepthStencilState(ID3D10DepthStencilState* pDepthStencilState, UINT StencilRef) override
    {
    }
    // Without stored targets there is nowhere for streamed-out vertices to go, and DrawAuto below
    // has no vertex count to take from a buffer.
    void STDMETHODCALLTYPE SOSetTargets(UINT NumBuffers, ID3D10Buffer* const* ppSOTargets,
                                        const UINT* pOffsets) override
    {
    }
    void STDMETHODCALLTYPE DrawAuto() override {}
    void STDMETHODCALLTYPE RSSetState(ID3D10RasterizerState* pRasterizerState) override {}
    // The rectangles aren't copied, so the caller's array may go away as soon as the call returns.
    void STDMETHODCALLTYPE RSSetViewports(UINT NumViewports, const D3D10_VIEWPORT* pViewports) override {}
    void STDMETHODCALLTYPE RSSetScissorRects(UINT NumRects, const D3D10_RECT* pRects) override {}
    // No bytes move, and pSrcBox, whose null value means the whole subresource, isn't examined.
    void STDMETHODCALLTYPE CopySubresourceRegion(ID3D10Resource* pDstResource, UINT DstSubresource, UINT DstX,
                                                 UINT DstY, UINT DstZ, ID3D10Resource* pSrcResource,
                                                 UINT SrcSubresource, const D3D10_BOX* pSrcBox) override
    {
    }
    // The recording device overrides this to copy bytes between its fake buffers; without that
    // override the destination keeps its old contents.
    void STDMETHODCALLTYPE CopyResource(ID3D10Resource* pDstResource, ID3D10Resource* pSrcResource) override {}
    // pSrcData isn't read, so a fake buffer's bytes stay as they were. Code that fills buffers
    // this way needs an override before a test can check the result.
    void STDMETHODCALLTYPE UpdateSubresource(ID3D10Resource* pDstResource, UINT DstSubresource,
                                             const D3D10_BOX* pDstBox, const void* pSrcData, UINT SrcRowPitch,
                                             UINT SrcDepthPitch) override
    {
    }
    // The clear colour is dropped, and the view may be null because it isn't dereferenced.
    void STDMETHODCALLTYPE ClearRenderTargetView(ID3D10RenderTargetView* pRenderTargetView,
                                                 const FLOAT ColorRGBA[4]) override
    {
    }
    void STDMETHODCALLTYPE ClearDepthStencilView(ID3D10DepthStencilView* pDepthStencilView, UINT ClearFlags,
                                                 FLOAT Depth, UINT8 Stencil) override
    {
    }
    void STDMETHODCALLTYPE GenerateMips(ID3D10ShaderResourceView* pShaderResourceView) override {}
    // Sample counts and formats of the two resources aren't compared, so a mismatched pair goes
    // unnoticed.
    void STDMETHODCALLTYPE ResolveSubresource(ID3D10Resource* pDstResource, UINT DstSubresource,
                                              ID3D10Resource* pSrcResource, UINT SrcSubresource,
                                              DXGI_FORMAT Format) override
    {
    }
    // In Direct3D the getters add a reference to each object they return, which the caller
    // releases. Here nothing is written and no reference is added, so a caller should null its
    // pointers first and release only those that are set afterwards.
    void STDMETHODCALLTYPE VSGetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                                ID3D10Buffer** ppConstantBuffers) override
    {
    }
    void STDMETHODCALLTYPE PSGetShaderResources(UINT StartSlot, UINT NumViews,
                                                ID3D10ShaderResourceView** ppShaderResourceViews) override
    {
    }
    // The pointer keeps the caller's value. Code that saves and later restores the pixel shader
    // therefore restores whatever it initialised the variable with.
    void STDMETHODCALLTYPE PSGetShader(ID3D10PixelShader** ppPixelShader) override {}
    void STDMETHODCALLTYPE PSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState** ppSamplers) override {}
    void STDMETHODCALLTYPE VSGetShader(ID3D10VertexShader** ppVertexShader) override {}
    void STDMETHODCALLTYPE PSGetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                                ID3D10Buffer** ppConstantBuffers) override
    {
    }
    void STDMETHODCALLTYPE IAGetInputLayout(ID3D10InputLayout** ppInputLayout) override {}
    // Buffers, strides and offsets are all left alone; the strides and offsets need initialising
    // as much as the pointers do.
    void STDMETHODCALLTYPE IAGetVertexBuffers(UINT StartSlot, UINT NumBuffers, ID3D10Buffer** ppVertexBuffers,
                                              UINT* pStrides, UINT* pOffsets) override
    {
    }
    // All three outputs stay untouched, so Format doesn't turn into DXGI_FORMAT_UNKNOWN to show
    // that no buffer is bound.
    void STDMETHODCALLTYPE IAGetIndexBuffer(ID3D10Buffer** pIndexBuffer, DXGI_FORMAT* Format, UINT* Offset) override {}
    void STDMETHODCALLTYPE GSGetConstantBuffers(UINT StartSlot, UINT NumBuffers,
                                                ID3D10Buffer** ppConstantBuffers) override
    {
    }
    void STDMETHODCALLTYPE GSGetShader(ID3D10GeometryShader** ppGeometryShader) override {}
    void STDMETHODCALLTYPE IAGetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY* pTopology) override {}
    void STDMETHODCALLTYPE VSGetShaderResources(UINT StartSlot, UINT NumViews,
                                                ID3D10ShaderResourceView** ppShaderResourceViews) override
    {
    }
    void STDMETHODCALLTYPE VSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState** ppSamplers) override {}
    // Neither the predicate nor its value is written, so pPredicateValue can't be taken as FALSE
    // by default.
    void STDMETHODCALLTYPE GetPredication(ID3D10Predicate** ppPredicate, WINBOOL* pPredicateValue) override {}
    void STDMETHODCALLTYPE GSGetShaderResources(UINT StartSlot, UINT NumViews,
                                                ID3D10ShaderResourceView** ppShaderResourceViews) override
    {
    }
    void STDMETHODCALLTYPE GSGetSamplers(UINT StartSlot, UINT NumSamplers, ID3D10SamplerState** ppSamplers) override {}
    // Both outputs are optional in Direct3D, and a null for either is harmless here as neither is
    // dereferenced.
    void STDMETHODCALLTYPE OMGetRenderTargets(UINT NumViews, ID3D10RenderTargetView** ppRenderTargetViews,
                                              ID3D10DepthStencilView** ppDepthStencilView) override
    {
    }
    // The four blend factors and the sample mask keep the caller's values, not Direct3D's defaults
    // of ones and a full mask.
    void STDMETHODCALLTYPE OMGetBlendState(ID3D10BlendState** ppBlendState, FLOAT BlendFactor[4],
                                           UINT* pSampleMask) override
    {
    }
    void STDMETHODCALLTYPE OMGetDepthStencilState(ID3D10DepthStencilState** ppDepthStencilState,
                                                  UINT* pStencilRef) override
    {
    }
    void STDMETHODCALLTYPE SOGetTargets(UINT NumBuffers, ID3D10Buffer** ppSOTargets, UINT* pOffsets) override {}
    void STDMETHODCALLTYPE RSGetState(ID3D10RasterizerState** ppRasterizerState) override {}
    // NumViewports is both input and output in Direct3D. It isn't lowered to zero here, so a
    // caller that passes 4 still reads 4 although no viewport was filled in.
    void STDMETHODCALLTYPE RSGetViewports(UINT* NumViewports, D3D10_VIEWPORT* pViewports) override {}
    void STDMETHODCALLTYPE RSGetScissorRects(UINT* NumRects, D3D10_RECT* pRects) override {}
    // A healthy device answers S_OK, so a caller that tests for S_OK takes this answer for a
    // failure. A test of device-loss handling needs an override that returns the code it wants.
    HRESULT STDMETHODCALLTYPE GetDeviceRemovedReason() override { return E_NOTIMPL; }
    // RaiseFlags isn't kept, so GetExceptionMode goes on answering 0 after this call.
    HRESULT STDMETHODCALLTYPE SetExceptionMode(UINT RaiseFlags) override { return E_NOTIMPL; }
    UINT STDMETHODCALLTYPE GetExceptionMode() override { return 0; }
    // The needed size isn't reported either: a caller that first passes a null pData to learn the
    // size gets a failure and an unchanged pDataSize.
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, UINT* pDataSize, void* pData) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, UINT DataSize, const void* pData) override
    {
        return E_NOTIMPL;
    }
    // The interface gains no reference, so the caller's own reference remains the one that has to
    // be released.
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID guid, const IUnknown* pData) override
    {
        return E_NOTIMPL;
    }
    // There is no state to reset. A derived device that tracks bindings has to clear them in its
    // own override.
    void STDMETHODCALLTYPE ClearState() override {}
    void STDMETHODCALLTYPE Flush() override {}
    // ppBuffer isn't nulled on this failure, so callers must go by the HRESULT and not by the
    // pointer. The recording override does null it before it decides on the outcome.
    HRESULT STDMETHODCALLTYPE CreateBuffer(const D3D10_BUFFER_DESC* pDesc, const D3D10_SUBRESOURCE_DATA* pInitialData,
                                           ID3D10Buffer** ppBuffer) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateTexture1D(const D3D10_TEXTURE1D_DESC* pDesc,
                                              const D3D10_SUBRESOURCE_DATA* pInitialData,
                                              ID3D10Texture1D** ppTexture1D) override
    {
        return E_NOTIMPL;
    }
    // The description isn't validated, so a good and a bad one fail alike. In Direct3D a null
    // ppTexture2D asks for validation only; that query fails here too.
    HRESULT STDMETHODCALLTYPE CreateTexture2D(const D3D10_TEXTURE2D_DESC* pDesc,
                                              const D3D10_SUBRESOURCE_DATA* pInitialData,
                                              ID3D10Texture2D** ppTexture2D) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateTexture3D(const D3D10_TEXTURE3D_DESC* pDesc,
                                              const D3D10_SUBRESOURCE_DATA* pInitialData,
                                              ID3D10Texture3D** ppTexture3D) override
    {
        return E_NOTIMPL;
    }
    // pResource gains no reference and may be null. A test that only needs a view to bind can make
    // a CountedShaderResourceView directly.
    HRESULT STDMETHODCALLTYPE CreateShaderResourceView(ID3D10Resource* pResource,
                                                       const D3D10_SHADER_RESOURCE_VIEW_DESC* pDesc,
                                                       ID3D10ShaderResourceView** ppSRView) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateRenderTargetView(ID3D10Resource* pResource,
                                                     const D3D10_RENDER_TARGET_VIEW_DESC* pDesc,
                                                     ID3D10RenderTargetView** ppRTView) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateDepthStencilView(ID3D10Resource* pResource,
                                                     const D3D10_DEPTH_STENCIL_VIEW_DESC* pDesc,
                                                     ID3D10DepthStencilView** ppDepthStencilView) override
    {
        return E_NOTIMPL;
    }
    // The element descriptions aren't matched against the shader's input signature. The recording
    // override doesn't match them either, but it logs them and makes a layout.
    HRESULT STDMETHODCALLTYPE CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                                                const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                                ID3D10InputLayout** ppInputLayout) override
    {
        return E_NOTIMPL;
    }
    // The bytecode isn't read, so any pointer and length give the same answer.
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                                 ID3D10VertexShader** ppVertexShader) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateGeometryShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                                   ID3D10GeometryShader** ppGeometryShader) override
    {
        return E_NOTIMPL;
    }
    // This is a separate entry point from CreateGeometryShader: a device that supports geometry
    // shaders has to override both if its code uses stream output.
    HRESULT STDMETHODCALLTYPE CreateGeometryShaderWithStreamOutput(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                                                   const D3D10_SO_DECLARATION_ENTRY* pSODeclaration,
                                                                   UINT NumEntries, UINT OutputStreamStride,
                                                                   ID3D10GeometryShader** ppGeometryShader) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength,
                                                ID3D10PixelShader** ppPixelShader) override
    {
        return E_NOTIMPL;
    }
    // Like the three state creations after it, this fails without reading the description, so code
    // that builds its state objects at start-up meets the failure there.
    HRESULT STDMETHODCALLTYPE CreateBlendState(const D3D10_BLEND_DESC* pBlendStateDesc,
                                               ID3D10BlendState** ppBlendState) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* pDepthStencilDesc,
                                                      ID3D10DepthStencilState** ppDepthStencilState) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateRasterizerState(const D3D10_RASTERIZER_DESC* pRasterizerDesc,
                                                    ID3D10RasterizerState** ppRasterizerState) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateSamplerState(const D3D10_SAMPLER_DESC* pSamplerDesc,
                                                 ID3D10SamplerState** ppSamplerState) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateQuery(const D3D10_QUERY_DESC* pQueryDesc, ID3D10Query** ppQuery) override
    {
        return E_NOTIMPL;
    }
    // Without a predicate object, a caller can only hand SetPredication a null or a fake of its
    // own.
    HRESULT STDMETHODCALLTYPE CreatePredicate(const D3D10_QUERY_DESC* pPredicateDesc,
                                              ID3D10Predicate** ppPredicate) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateCounter(const D3D10_COUNTER_DESC* pCounterDesc, ID3D10Counter** ppCounter) override
    {
        return E_NOTIMPL;
    }
    // pFormatSupport isn't cleared, so its bits mean nothing unless the result is checked first.
    HRESULT STDMETHODCALLTYPE CheckFormatSupport(DXGI_FORMAT Format, UINT* pFormatSupport) override
    {
        return E_NOTIMPL;
    }
    // The number of levels isn't set to 0, the answer Direct3D uses for an unsupported
    // combination; only the HRESULT tells the caller.
    HRESULT STDMETHODCALLTYPE CheckMultisampleQualityLevels(DXGI_FORMAT Format, UINT SampleCount,
                                                            UINT* pNumQualityLevels) override
    {
        return E_NOTIMPL;
    }
    // There is no return value to signal failure, so the caller's structure has to hold sensible
    // values beforehand.
    void STDMETHODCALLTYPE CheckCounterInfo(D3D10_COUNTER_INFO* pCounterInfo) override {}
    // The name, unit and description buffers aren't terminated and their lengths aren't updated,
    // so they can't be read as strings after this call.
    HRESULT STDMETHODCALLTYPE CheckCounter(const D3D10_COUNTER_DESC* pDesc, D3D10_COUNTER_TYPE* pType,
                                           UINT* pActiveCounters, char* name, UINT* pNameLength, char* units,
                                           UINT* pUnitsLength, char* description, UINT* pDescriptionLength) override
    {
        return E_NOTIMPL;
    }
    // 0 means that no creation flag is set, so code that looks for the debug or single-threaded
    // flag finds neither.
    UINT STDMETHODCALLTYPE GetCreationFlags() override { return 0; }
    // ppResource is left as it was, whatever interface was asked for.
    HRESULT STDMETHODCALLTYPE OpenSharedResource(HANDLE hResource, REFIID ReturnedInterface, void** ppResource) override
    {
        return E_NOTIMPL;
    }
    void STDMETHODCALLTYPE SetTextFilterSize(UINT Width, UINT Height) override {}
    // Width and height keep the caller's values, even after a SetTextFilterSize.
    void STDMETHODCALLTYPE GetTextFilterSize(UINT* pWidth, UINT* pHeight) override {}
};

#pragma GCC diagnostic pop

} // namespace test
