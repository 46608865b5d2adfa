/*
 * Implements the ID3DXBaseEffect methods and the reference counting once, as a template over the
 * interface the finished object exposes. A caller gets a handle from one of the lookups, or passes
 * a name, and later calls resolve it through FindParameter, FindTechnique or FindPass before
 * touching the record. Typed values then go through private helpers that check shape and count and
 * leave the component itself to functions such as FromInt and ToFloat. The handles and names
 * handed out point into the one FxEffectData the object owns, so they are valid no longer than the
 * object.
 */
#pragma once
// The base-effect queries, typed getters and setters over the effect data our compiler read, shared by
// the effect object and the effect-compiler object. Handles are the addresses of the records; where
// D3DX takes a handle it also takes a name, and so do these.

#include "platform/d3dxfx/FxEffectData.h"
#include "platform/d3dxfx/FxValues.h"

#include <atomic>
#include <cstring>

namespace fx {

// Interface is ID3DXBaseEffect or an interface derived from it. The concrete class adds the
// methods its interface has beyond the base ones, and OwnIid.
template <class Interface>
class FxBaseEffect : public Interface {
public:
    // Takes ownership of the data, which must not be null: the methods dereference it without a
    // check. The records must stay where they are afterwards, since handles already given out are
    // their addresses.
    explicit FxBaseEffect(std::unique_ptr<FxEffectData> data) : m_pkData(std::move(data)) {}
    // Virtual because Release deletes through this class, and the destructor of the derived object
    // has to run.
    virtual ~FxBaseEffect() = default;
    // Handles are addresses inside this object's own data, so a copy could not honour them.
    FxBaseEffect(const FxBaseEffect&) = delete;
    FxBaseEffect& operator=(const FxBaseEffect&) = delete;

    // --- IUnknown ---
    STDMETHOD(QueryInterface)(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        // The accepted ids all get the same pointer, because Interface is the only base and itself
        // derives from ID3DXBaseEffect and IUnknown.
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ID3DXBaseEffect) || IsEqualGUID(riid, OwnIid())) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_uiRefs; }
    STDMETHOD_(ULONG, Release)() override
    {
        // The new count is kept in a local, because m_uiRefs is gone after the delete. The atomic
        // decrement lets exactly one caller see 0.
        ULONG refs = --m_uiRefs;
        if (refs == 0)
            delete this;
        return refs;
    }

    // --- descriptions ---
    STDMETHOD(GetDesc)(D3DXEFFECT_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        // A literal, so the pointer stays valid even after the object is released.
        desc->Creator = "Orvanta effect compiler";
        desc->Parameters = static_cast<UINT>(m_pkData->parameters.size());
        desc->Techniques = static_cast<UINT>(m_pkData->techniques.size());
        desc->Functions = m_pkData->functionCount;
        return S_OK;
    }
    STDMETHOD(GetParameterDesc)(D3DXHANDLE handle, D3DXPARAMETER_DESC* desc) override
    {
        // The handle may also be a parameter's name or belong to an annotation, as FindParameter
        // accepts all of these.
        const FxParameter* parameter = FindParameter(handle);
        if (!parameter || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = parameter->name.c_str();
        // An empty semantic is reported as null, so callers can recognise a parameter without one
        // by the pointer alone.
        desc->Semantic = parameter->semantic.empty() ? nullptr : parameter->semantic.c_str();
        desc->Class = parameter->parameterClass;
        desc->Type = parameter->type;
        desc->Rows = parameter->rows;
        desc->Columns = parameter->columns;
        desc->Elements = parameter->elements;
        desc->Annotations = static_cast<UINT>(parameter->annotations.size());
        desc->StructMembers = 0;
        desc->Flags = 0;
        // A numeric value takes four bytes per component: 16 components report 64 bytes. Strings,
        // textures and other object types report a flat 4.
        desc->Bytes = parameter->IsNumeric() ? parameter->ComponentCount() * 4 : 4;
        return S_OK;
    }
    STDMETHOD(GetTechniqueDesc)(D3DXHANDLE handle, D3DXTECHNIQUE_DESC* desc) override
    {
        const FxTechnique* technique = FindTechnique(handle);
        if (!technique || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = technique->name.empty() ? nullptr : technique->name.c_str();
        desc->Passes = static_cast<UINT>(technique->passes.size());
        desc->Annotations = static_cast<UINT>(technique->annotations.size());
        return S_OK;
    }
    STDMETHOD(GetPassDesc)(D3DXHANDLE handle, D3DXPASS_DESC* desc) override
    {
        const FxPass* pass = FindPass(handle);
        if (!pass || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = pass->name.empty() ? nullptr : pass->name.c_str();
        desc->Annotations = static_cast<UINT>(pass->annotations.size());
        // The function pointers lead into the pass's own storage, so the caller must not free them
        // or use them after the effect is gone. Null means that the pass holds no such function.
        desc->pVertexShaderFunction = pass->vertexFunction.empty() ? nullptr : pass->vertexFunction.data();
        desc->pPixelShaderFunction = pass->pixelFunction.empty() ? nullptr : pass->pixelFunction.data();
        return S_OK;
    }
    STDMETHOD(GetFunctionDesc)(D3DXHANDLE, D3DXFUNCTION_DESC*) override { return E_NOTIMPL; }

    // --- handles ---
    STDMETHOD_(D3DXHANDLE, GetParameter)(D3DXHANDLE parent, UINT index) override
    {
        if (parent || index >= m_pkData->parameters.size())
            return nullptr;  // no structures, so no members
        return Handle(m_pkData->parameters[index].get());
    }
    STDMETHOD_(D3DXHANDLE, GetParameterByName)(D3DXHANDLE parent, const char* name) override
    {
        if (parent || !name)
            return nullptr;
        // An exact, case-sensitive match, unlike the semantic search below. With duplicate names
        // the first in the list wins.
        for (const auto& parameter : m_pkData->parameters)
            if (parameter->name == name)
                return Handle(parameter.get());
        return nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetParameterBySemantic)(D3DXHANDLE parent, const char* semantic) override
    {
        if (parent || !semantic)
            return nullptr;
        // Parameters without a semantic are skipped, so searching for an empty string finds
        // nothing. Case is ignored: "worldviewprojection" finds WORLDVIEWPROJECTION.
        for (const auto& parameter : m_pkData->parameters)
            if (!parameter->semantic.empty() && _stricmp(parameter->semantic.c_str(), semantic) == 0)
                return Handle(parameter.get());
        return nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetParameterElement)(D3DXHANDLE, UINT) override { return nullptr; }
    STDMETHOD_(D3DXHANDLE, GetTechnique)(UINT index) override
    {
        return index < m_pkData->techniques.size() ? Handle(m_pkData->techniques[index].get()) : nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetTechniqueByName)(const char* name) override
    {
        if (!name)
            return nullptr;
        for (const auto& technique : m_pkData->techniques)
            if (technique->name == name)
                return Handle(technique.get());
        return nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetPass)(D3DXHANDLE handle, UINT index) override
    {
        // The handle may be the technique's name here. An unknown technique and an index past the
        // last pass both give null.
        const FxTechnique* technique = FindTechnique(handle);
        return technique && index < technique->passes.size() ? Handle(technique->passes[index].get()) : nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetPassByName)(D3DXHANDLE handle, const char* name) override
    {
        const FxTechnique* technique = FindTechnique(handle);
        if (!technique || !name)
            return nullptr;
        // Pass names are searched within one technique, so the same name, say P0, may occur in
        // several techniques.
        for (const auto& pass : technique->passes)
            if (pass->name == name)
                return Handle(pass.get());
        return nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetFunction)(UINT) override { return nullptr; }
    STDMETHOD_(D3DXHANDLE, GetFunctionByName)(const char*) override { return nullptr; }
    STDMETHOD_(D3DXHANDLE, GetAnnotation)(D3DXHANDLE object, UINT index) override
    {
        // The object may be a parameter, a technique or a pass; FindAnnotations works out which.
        // Null or an unknown object gives null.
        const auto* annotations = FindAnnotations(object);
        return annotations && index < annotations->size() ? Handle((*annotations)[index].get()) : nullptr;
    }
    STDMETHOD_(D3DXHANDLE, GetAnnotationByName)(D3DXHANDLE object, const char* name) override
    {
        const auto* annotations = FindAnnotations(object);
        if (!annotations || !name)
            return nullptr;
        for (const auto& annotation : *annotations)
            if (annotation->name == name)
                return Handle(annotation.get());
        return nullptr;
    }

    // --- values ---
    STDMETHOD(SetValue)(D3DXHANDLE handle, const void* data, UINT bytes) override
    {
        FxParameter* parameter = FindParameter(handle);
        if (!parameter || !data)
            return D3DERR_INVALIDCALL;
        if (parameter->IsNumeric()) {
            // The bytes are copied as they are, without the functions the typed setters use, so
            // the caller must supply the parameter's own layout. The buffer must cover the whole
            // value: with 16 values stored, 60 bytes are refused, 64 are taken, and of 80 only the
            // first 64 are read.
            size_t size = parameter->values.size() * 4;
            if (bytes < size)
                return D3DERR_INVALIDCALL;
            memcpy(parameter->values.data(), data, size);
            return S_OK;
        }
        // For strings and textures, data points at a pointer, not at the text or the texture
        // itself. SetString then copies the text and SetTexture takes a reference.
        if (parameter->type == D3DXPT_STRING && bytes >= sizeof(const char*))
            return SetString(handle, *static_cast<const char* const*>(data));
        if (IsTexture(*parameter) && bytes >= sizeof(IDirect3DBaseTexture9*))
            return SetTexture(handle, *static_cast<IDirect3DBaseTexture9* const*>(data));
        return D3DERR_INVALIDCALL;
    }
    STDMETHOD(GetValue)(D3DXHANDLE handle, void* data, UINT bytes) override
    {
        const FxParameter* parameter = FindParameter(handle);
        if (!parameter || !data)
            return D3DERR_INVALIDCALL;
        if (parameter->IsNumeric()) {
            // The same size rule as in SetValue: a buffer that is too small is refused and left
            // untouched, and bytes beyond the value are not written.
            size_t size = parameter->values.size() * 4;
            if (bytes < size)
                return D3DERR_INVALIDCALL;
            memcpy(data, parameter->values.data(), size);
            return S_OK;
        }
        // Hands out the parameter's own text and not a copy, so the pointer must not be used after
        // the text is set again or the effect is released.
        if (parameter->type == D3DXPT_STRING && bytes >= sizeof(const char*)) {
            *static_cast<const char**>(data) = parameter->text.c_str();
            return S_OK;
        }
        // GetTexture adds a reference, so a texture read this way has to be released by the caller
        // as well.
        if (IsTexture(*parameter) && bytes >= sizeof(IDirect3DBaseTexture9*))
            return GetTexture(handle, static_cast<IDirect3DBaseTexture9**>(data));
        return D3DERR_INVALIDCALL;
    }
    STDMETHOD(SetBool)(D3DXHANDLE handle, WINBOOL value) override
    {
        // Any non-zero value counts as true: a 5 reaches FromBool as true, not as a number.
        return PutScalar(handle, [value](FxParameter& p, UINT i) { FromBool(p, i, value != FALSE); });
    }
    STDMETHOD(GetBool)(D3DXHANDLE handle, WINBOOL* value) override { return GetScalar(handle, value, &BoolOf); }
    STDMETHOD(SetBoolArray)(D3DXHANDLE handle, const WINBOOL* values, UINT count) override
    {
        return PutArray(handle, values, count, [](FxParameter& p, UINT i, WINBOOL v) { FromBool(p, i, v != FALSE); });
    }
    STDMETHOD(GetBoolArray)(D3DXHANDLE handle, WINBOOL* values, UINT count) override
    {
        return GetArray(handle, values, count, &BoolOf);
    }
    STDMETHOD(SetInt)(D3DXHANDLE handle, INT value) override
    {
        return PutScalar(handle, [value](FxParameter& p, UINT i) { FromInt(p, i, value); });
    }
    STDMETHOD(GetInt)(D3DXHANDLE handle, INT* value) override { return GetScalar(handle, value, &ToInt); }
    STDMETHOD(SetIntArray)(D3DXHANDLE handle, const INT* values, UINT count) override
    {
        // The count of the typed array methods is in single components, not in array elements;
        // FindNumeric checks it.
        return PutArray(handle, values, count, &FromInt);
    }
    STDMETHOD(GetIntArray)(D3DXHANDLE handle, INT* values, UINT count) override
    {
        return GetArray(handle, values, count, &ToInt);
    }
    STDMETHOD(SetFloat)(D3DXHANDLE handle, FLOAT value) override
    {
        return PutScalar(handle, [value](FxParameter& p, UINT i) { FromFloat(p, i, value); });
    }
    STDMETHOD(GetFloat)(D3DXHANDLE handle, FLOAT* value) override { return GetScalar(handle, value, &ToFloat); }
    STDMETHOD(SetFloatArray)(D3DXHANDLE handle, const FLOAT* values, UINT count) override
    {
        return PutArray(handle, values, count, &FromFloat);
    }
    STDMETHOD(GetFloatArray)(D3DXHANDLE handle, FLOAT* values, UINT count) override
    {
        return GetArray(handle, values, count, &ToFloat);
    }
    STDMETHOD(SetVector)(D3DXHANDLE handle, const D3DXVECTOR4* vector) override
    {
        FxParameter* parameter = FindParameter(handle);
        // An array parameter is refused here, even for its first element; SetVectorArray is the
        // way to write those.
        if (!parameter || !vector || parameter->elements)
            return D3DERR_INVALIDCALL;
        return WriteVector(*parameter, 0, &vector->x) ? S_OK : D3DERR_INVALIDCALL;
    }
    STDMETHOD(GetVector)(D3DXHANDLE handle, D3DXVECTOR4* vector) override
    {
        const FxParameter* parameter = FindParameter(handle);
        if (!parameter || !vector || parameter->elements)
            return D3DERR_INVALIDCALL;
        return ReadVector(*parameter, 0, &vector->x) ? S_OK : D3DERR_INVALIDCALL;
    }
    STDMETHOD(SetVectorArray)(D3DXHANDLE handle, const D3DXVECTOR4* vectors, UINT count) override
    {
        // Here count is in elements, with one four-component vector for each. A parameter that is
        // not an array accepts a count of 1.
        FxParameter* parameter = FindArray(handle, vectors, count);
        if (!parameter)
            return D3DERR_INVALIDCALL;
        // WriteVector may refuse an element. The elements before it have been written by then and
        // keep their new values.
        for (UINT i = 0; i < count; ++i)
            if (!WriteVector(*parameter, i, &vectors[i].x))
                return D3DERR_INVALIDCALL;
        return S_OK;
    }
    STDMETHOD(GetVectorArray)(D3DXHANDLE handle, D3DXVECTOR4* vectors, UINT count) override
    {
        FxParameter* parameter = FindArray(handle, vectors, count);
        if (!parameter)
            return D3DERR_INVALIDCALL;
        for (UINT i = 0; i < count; ++i)
            if (!ReadVector(*parameter, i, &vectors[i].x))
                return D3DERR_INVALIDCALL;
        return S_OK;
    }
    STDMETHOD(SetMatrix)(D3DXHANDLE handle, const D3DXMATRIX* matrix) override
    {
        // The matrix setters all end in SetMatrices and the getters in GetMatrices. The last two
        // arguments are transpose and single; single makes the call refuse an array parameter.
        return SetMatrices(handle, matrix, nullptr, 1, false, true);
    }
    STDMETHOD(GetMatrix)(D3DXHANDLE handle, D3DXMATRIX* matrix) override
    {
        return GetMatrices(handle, matrix, nullptr, 1, false, true);
    }
    STDMETHOD(SetMatrixArray)(D3DXHANDLE handle, const D3DXMATRIX* matrices, UINT count) override
    {
        return SetMatrices(handle, matrices, nullptr, count, false, false);
    }
    STDMETHOD(GetMatrixArray)(D3DXHANDLE handle, D3DXMATRIX* matrices, UINT count) override
    {
        return GetMatrices(handle, matrices, nullptr, count, false, false);
    }
    STDMETHOD(SetMatrixPointerArray)(D3DXHANDLE handle, const D3DXMATRIX** matrices, UINT count) override
    {
        // The pointer variants pass null for the contiguous matrices, which makes the shared
        // helper read pointers[i] instead.
        return SetMatrices(handle, nullptr, matrices, count, false, false);
    }
    STDMETHOD(GetMatrixPointerArray)(D3DXHANDLE handle, D3DXMATRIX** matrices, UINT count) override
    {
        return GetMatrices(handle, nullptr, matrices, count, false, false);
    }
    STDMETHOD(SetMatrixTranspose)(D3DXHANDLE handle, const D3DXMATRIX* matrix) override
    {
        return SetMatrices(handle, matrix, nullptr, 1, true, true);
    }
    STDMETHOD(GetMatrixTranspose)(D3DXHANDLE handle, D3DXMATRIX* matrix) override
    {
        return GetMatrices(handle, matrix, nullptr, 1, true, true);
    }
    STDMETHOD(SetMatrixTransposeArray)(D3DXHANDLE handle, const D3DXMATRIX* matrices, UINT count) override
    {
        return SetMatrices(handle, matrices, nullptr, count, true, false);
    }
    STDMETHOD(GetMatrixTransposeArray)(D3DXHANDLE handle, D3DXMATRIX* matrices, UINT count) override
    {
        return GetMatrices(handle, matrices, nullptr, count, true, false);
    }
    STDMETHOD(SetMatrixTransposePointerArray)(D3DXHANDLE handle, const D3DXMATRIX** matrices, UINT count) override
    {
        return SetMatrices(handle, nullptr, matrices, count, true, false);
    }
    STDMETHOD(GetMatrixTransposePointerArray)(D3DXHANDLE handle, D3DXMATRIX** matrices, UINT count) override
    {
        return GetMatrices(handle, nullptr, matrices, count, true, false);
    }
    STDMETHOD(SetString)(D3DXHANDLE handle, const char* text) override
    {
        FxParameter* parameter = FindParameter(handle);
        if (!parameter || !text || parameter->type != D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        // The text is copied, so the caller may free its own. Pointers from an earlier GetString
        // or GetValue must not be used after this.
        parameter->text = text;
        return S_OK;
    }
    STDMETHOD(GetString)(D3DXHANDLE handle, const char** text) override
    {
        const FxParameter* parameter = FindParameter(handle);
        if (!parameter || !text || parameter->type != D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        *text = parameter->text.c_str();
        return S_OK;
    }
    STDMETHOD(SetTexture)(D3DXHANDLE handle, IDirect3DBaseTexture9* texture) override
    {
        FxParameter* parameter = FindParameter(handle);
        if (!parameter || !IsTexture(*parameter))
            return D3DERR_INVALIDCALL;
        // The new reference is taken before the old one is dropped. If the same texture is set
        // again and ours is the last reference, the reverse order would destroy it before the
        // AddRef. A null texture just clears the parameter.
        if (texture)
            texture->AddRef();
        if (parameter->texture)
            parameter->texture->Release();
        parameter->texture = texture;
        return S_OK;
    }
    STDMETHOD(GetTexture)(D3DXHANDLE handle, IDirect3DBaseTexture9** texture) override
    {
        const FxParameter* parameter = FindParameter(handle);
        if (!parameter || !texture || !IsTexture(*parameter))
            return D3DERR_INVALIDCALL;
        *texture = parameter->texture;
        // The caller receives a reference of its own and has to release it. A parameter with no
        // texture set gives S_OK and null.
        if (*texture)
            (*texture)->AddRef();
        return S_OK;
    }
    STDMETHOD(GetPixelShader)(D3DXHANDLE, IDirect3DPixelShader9** shader) override
    {
        if (shader)
            *shader = nullptr;
        return D3DERR_INVALIDCALL;  // shader-valued parameters are not part of our effects
    }
    STDMETHOD(GetVertexShader)(D3DXHANDLE, IDirect3DVertexShader9** shader) override
    {
        if (shader)
            *shader = nullptr;
        return D3DERR_INVALIDCALL;
    }
    STDMETHOD(SetArrayRange)(D3DXHANDLE, UINT, UINT) override { return S_OK; }

protected:
    // The id of the concrete interface, which QueryInterface accepts besides the two base ones. It
    // is returned by reference, so it has to name a constant that outlives the call.
    virtual REFIID OwnIid() const = 0;
    FxEffectData& Data() { return *m_pkData; }

    // D3DXHANDLE is a const char pointer in the D3DX headers. That is why a handle and a name
    // arrive in the same argument and the Find methods have to tell them apart.
    static D3DXHANDLE Handle(const void* record) { return reinterpret_cast<D3DXHANDLE>(record); }
    static bool IsTexture(const FxParameter& parameter)
    {
        // Sampler types are not in the list, so SetTexture and GetTexture refuse them.
        return parameter.type == D3DXPT_TEXTURE || parameter.type == D3DXPT_TEXTURE1D ||
               parameter.type == D3DXPT_TEXTURE2D || parameter.type == D3DXPT_TEXTURE3D ||
               parameter.type == D3DXPT_TEXTURECUBE;
    }

    // A parameter or annotation by handle, or a top-level parameter by name.
    FxParameter* FindParameter(D3DXHANDLE handle) const
    {
        if (!handle)
            return nullptr;
        // Addresses are compared first because that needs no access to what the handle points at.
        // Names are compared only once the handle is known not to be one of our records.
        for (const auto& parameter : m_pkData->parameters) {
            if (Handle(parameter.get()) == handle)
                return parameter.get();
            for (const auto& annotation : parameter->annotations)
                if (Handle(annotation.get()) == handle)
                    return annotation.get();
        }
        // Annotations of techniques and passes are FxParameter records too, so the same value
        // methods read and write them by handle.
        for (const auto& technique : m_pkData->techniques) {
            for (const auto& annotation : technique->annotations)
                if (Handle(annotation.get()) == handle)
                    return annotation.get();
            for (const auto& pass : technique->passes)
                for (const auto& annotation : pass->annotations)
                    if (Handle(annotation.get()) == handle)
                        return annotation.get();
        }
        // What remains is a technique handle, a pass handle or a name. Comparing a record's
        // address as a name would read the record's bytes as text, so such a handle ends here with
        // null.
        if (IsKnownRecord(handle))
            return nullptr;
        // From here the handle is read as a null-terminated string. A handle from another effect
        // is not recognised above and would be read as text too, so callers must pass this
        // effect's handles or real names.
        for (const auto& parameter : m_pkData->parameters)
            if (parameter->name == handle)
                return parameter.get();
        return nullptr;
    }
    FxTechnique* FindTechnique(D3DXHANDLE handle) const
    {
        if (!handle)
            return nullptr;
        for (const auto& technique : m_pkData->techniques)
            if (Handle(technique.get()) == handle)
                return technique.get();
        // Stops parameter, annotation and pass handles, which must not be read as names, as in
        // FindParameter.
        if (IsKnownRecord(handle))
            return nullptr;
        for (const auto& technique : m_pkData->techniques)
            if (technique->name == handle)
                return technique.get();
        return nullptr;
    }
    FxPass* FindPass(D3DXHANDLE handle) const
    {
        // Passes are found by address alone. There is no name step, because a pass name means
        // something only within its technique; GetPassByName covers that case. A null handle gives
        // null.
        for (const auto& technique : m_pkData->techniques)
            for (const auto& pass : technique->passes)
                if (handle && Handle(pass.get()) == handle)
                    return pass.get();
        return nullptr;
    }

private:
    // Whether the handle is the address of one of our records (so not a name to compare).
    bool IsKnownRecord(D3DXHANDLE handle) const
    {
        // Used for each of the three kinds of record that carry annotations: parameters,
        // techniques and passes.
        auto inAnnotations = [handle](const std::vector<std::unique_ptr<FxParameter>>& annotations) {
            for (const auto& annotation : annotations)
                if (Handle(annotation.get()) == handle)
                    return true;
            return false;
        };
        // The walk compares addresses and never dereferences the handle, so it works for names as
        // well as for records.
        for (const auto& parameter : m_pkData->parameters)
            if (Handle(parameter.get()) == handle || inAnnotations(parameter->annotations))
                return true;
        for (const auto& technique : m_pkData->techniques) {
            if (Handle(technique.get()) == handle || inAnnotations(technique->annotations))
                return true;
            for (const auto& pass : technique->passes)
                if (Handle(pass.get()) == handle || inAnnotations(pass->annotations))
                    return true;
        }
        return false;
    }
    const std::vector<std::unique_ptr<FxParameter>>* FindAnnotations(D3DXHANDLE object) const
    {
        // The order decides what a name means. Passes and techniques are tried by address first; a
        // name then goes to the parameters before the techniques. If Glow names both a parameter
        // and a technique, the parameter's annotations are returned, and the technique's need its
        // handle.
        if (FxPass* pass = FindPass(object))
            return &pass->annotations;
        for (const auto& technique : m_pkData->techniques)
            if (Handle(technique.get()) == object)
                return &technique->annotations;
        if (FxParameter* parameter = FindParameter(object))
            return &parameter->annotations;
        if (FxTechnique* technique = FindTechnique(object))
            return &technique->annotations;
        return nullptr;
    }
    // The typed value operations: one value of a scalar parameter, or `count` components of a numeric
    // one, moved by `put` / `get` component by component.
    static WINBOOL BoolOf(const FxParameter& parameter, uint32_t component)
    {
        // Turns the result of ToBool into exactly TRUE or FALSE, in the type that GetScalar and
        // GetArray store for the caller.
        return ToBool(parameter, component) ? TRUE : FALSE;
    }
    // IsScalarValue decides which parameters qualify; others are refused unchanged. The setters
    // bind their value into put, which gets the parameter and component index 0.
    template <class Put> HRESULT PutScalar(D3DXHANDLE handle, Put put)
    {
        FxParameter* parameter = FindParameter(handle);
        if (!parameter || !IsScalarValue(*parameter))
            return D3DERR_INVALIDCALL;
        put(*parameter, 0u);
        return S_OK;
    }
    // The caller's variable is written only on success and keeps its old content after an error.
    template <class T, class Get> HRESULT GetScalar(D3DXHANDLE handle, T* value, Get get)
    {
        const FxParameter* parameter = FindParameter(handle);
        if (!parameter || !value || !IsScalarValue(*parameter))
            return D3DERR_INVALIDCALL;
        *value = get(*parameter, 0u);
        return S_OK;
    }
    // One loop serves bool, int and float: T is the caller's type, and put stores one component at
    // a time. All checks are made before the first write, and components from count onwards are
    // not passed to put.
    template <class T, class Put> HRESULT PutArray(D3DXHANDLE handle, const T* values, UINT count, Put put)
    {
        FxParameter* parameter = FindNumeric(handle, values, count);
        if (!parameter)
            return D3DERR_INVALIDCALL;
        for (UINT i = 0; i < count; ++i)
            put(*parameter, i, values[i]);
        return S_OK;
    }
    // Counterpart of PutArray: get reads component i, and entries of the caller's array from count
    // onwards are left alone.
    template <class T, class Get> HRESULT GetArray(D3DXHANDLE handle, T* values, UINT count, Get get)
    {
        FxParameter* parameter = FindNumeric(handle, values, count);
        if (!parameter)
            return D3DERR_INVALIDCALL;
        for (UINT i = 0; i < count; ++i)
            values[i] = get(*parameter, i);
        return S_OK;
    }
    // Measures count in components over the whole parameter. With 12 values stored, counts 0 to 12
    // pass and 13 fails. A null array is accepted only with a count of 0, which makes the call
    // succeed without doing anything.
    template <class T>
    FxParameter* FindNumeric(D3DXHANDLE handle, T* values, UINT count) const
    {
        FxParameter* parameter = FindParameter(handle);
        if (!parameter || !parameter->IsNumeric() || (count && !values) || count > parameter->values.size())
            return nullptr;
        return parameter;
    }
    // Measures count in array elements, for vectors and matrices. The array pointer is only tested
    // for null, so T may be void, as the matrix helpers need.
    template <class T>
    FxParameter* FindArray(D3DXHANDLE handle, T* values, UINT count) const
    {
        FxParameter* parameter = FindParameter(handle);
        // A parameter that is not an array has elements 0 and is treated as one element: count 1
        // passes and 2 fails. An array of 3 accepts counts 0 to 3.
        uint32_t elements = parameter && parameter->elements ? parameter->elements : 1;
        if (!parameter || !parameter->IsNumeric() || (count && !values) || count > elements)
            return nullptr;
        return parameter;
    }
    // The callers fill either matrices or pointers and pass null for the other. The transpose flag
    // is handed on to WriteMatrix, and single marks the calls for exactly one matrix.
    HRESULT SetMatrices(D3DXHANDLE handle, const D3DXMATRIX* matrices, const D3DXMATRIX** pointers, UINT count,
                        bool transpose, bool single)
    {
        // The cast gives both branches the common type const void*, so whichever source is in use
        // gets the null test in FindArray.
        FxParameter* parameter = FindArray(handle, matrices ? static_cast<const void*>(matrices) : pointers, count);
        if (!parameter || !IsMatrixClass(*parameter) || (single && parameter->elements))
            return D3DERR_INVALIDCALL;
        for (UINT i = 0; i < count; ++i) {
            const D3DXMATRIX* matrix = matrices ? &matrices[i] : pointers[i];
            // The address of _11 is the start of the matrix's 16 consecutive floats. A null entry
            // in a pointer array stops the loop with an error; matrices before it have already
            // been written.
            if (!matrix || !WriteMatrix(*parameter, i, transpose, &matrix->_11))
                return D3DERR_INVALIDCALL;
        }
        return S_OK;
    }
    // Works like SetMatrices in the other direction: the checks are the same, and the pointers
    // array supplies the destinations.
    HRESULT GetMatrices(D3DXHANDLE handle, D3DXMATRIX* matrices, D3DXMATRIX** pointers, UINT count, bool transpose,
                        bool single)
    {
        FxParameter* parameter = FindArray(handle, matrices ? static_cast<void*>(matrices) : pointers, count);
        if (!parameter || !IsMatrixClass(*parameter) || (single && parameter->elements))
            return D3DERR_INVALIDCALL;
        for (UINT i = 0; i < count; ++i) {
            D3DXMATRIX* matrix = matrices ? &matrices[i] : pointers[i];
            // As in SetMatrices, a null entry or a refused element ends the call, and destinations
            // before it are already filled.
            if (!matrix || !ReadMatrix(*parameter, i, transpose, &matrix->_11))
                return D3DERR_INVALIDCALL;
        }
        return S_OK;
    }

    // Sole owner of the records. Replacing it would leave every handle, name and text pointer
    // already given out dangling.
    std::unique_ptr<FxEffectData> m_pkData;
    // Starts at 1 for the creator, so code that makes the object hands it out without calling
    // AddRef.
    std::atomic<ULONG> m_uiRefs{1};
};

}  // namespace fx
