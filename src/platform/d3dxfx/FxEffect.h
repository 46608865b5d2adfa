#pragma once
// The objects our compiler makes: an effect (ID3DXEffect) and an effect compiler
// (ID3DXEffectCompiler), both over the same base-effect queries. The compiler form answers neither
// ID3DXEffect nor the effect's runtime calls, as D3DX's own does not.
//
// The effect runs its passes on the device it was made for (FxPassObjects.h): a technique validates
// when the device takes every pass's shaders and every state is known; BeginPass applies a pass,
// CommitChanges applies its constants again. Begin saves no state, whatever its flags: the engine
// always asks for none to be saved. Nothing lives in the default pool, so OnLostDevice and
// OnResetDevice have nothing to do. Parameter blocks and cloning answer E_NOTIMPL.

#include "platform/d3dxfx/FxBaseEffect.h"
#include "platform/d3dxfx/FxPassObjects.h"

#include <map>

namespace fx {

class FxEffect final : public FxBaseEffect<ID3DXEffect> {
public:
    FxEffect(std::unique_ptr<FxEffectData> data, IDirect3DDevice9* device, ID3DXEffectPool* pool);
    ~FxEffect() override;

    STDMETHOD(GetPool)(ID3DXEffectPool** pool) override;
    STDMETHOD(SetTechnique)(D3DXHANDLE technique) override;
    STDMETHOD_(D3DXHANDLE, GetCurrentTechnique)() override { return m_hTechnique; }
    STDMETHOD(ValidateTechnique)(D3DXHANDLE technique) override;
    STDMETHOD(FindNextValidTechnique)(D3DXHANDLE, D3DXHANDLE* next) override;
    STDMETHOD_(WINBOOL, IsParameterUsed)(D3DXHANDLE parameter, D3DXHANDLE technique) override;
    STDMETHOD(Begin)(UINT* passes, DWORD flags) override;
    STDMETHOD(BeginPass)(UINT pass) override;
    STDMETHOD(CommitChanges)() override;
    STDMETHOD(EndPass)() override;
    STDMETHOD(End)() override;
    STDMETHOD(GetDevice)(IDirect3DDevice9** device) override;
    STDMETHOD(OnLostDevice)() override { return S_OK; }
    STDMETHOD(OnResetDevice)() override { return S_OK; }
    STDMETHOD(SetStateManager)(ID3DXEffectStateManager* manager) override;
    STDMETHOD(GetStateManager)(ID3DXEffectStateManager** manager) override;
    STDMETHOD(BeginParameterBlock)() override { return E_NOTIMPL; }
    STDMETHOD_(D3DXHANDLE, EndParameterBlock)() override { return nullptr; }
    STDMETHOD(ApplyParameterBlock)(D3DXHANDLE) override { return E_NOTIMPL; }
#if D3DX_SDK_VERSION >= 26
    STDMETHOD(DeleteParameterBlock)(D3DXHANDLE) override { return E_NOTIMPL; }
#endif
    STDMETHOD(CloneEffect)(IDirect3DDevice9*, ID3DXEffect** effect) override;
#if D3DX_SDK_VERSION >= 27
    STDMETHOD(SetRawValue)(D3DXHANDLE, const void*, UINT, UINT) override { return E_NOTIMPL; }
#endif

protected:
    REFIID OwnIid() const override { return IID_ID3DXEffect; }

private:
    // The device objects of a pass, made (or prepared, without `create`) on first need; null when
    // that fails.
    FxPassObjects* GetPassObjects(const FxPass& pass, bool create);
    FxParameterLookup Lookup();

    IDirect3DDevice9* m_pkDevice;
    ID3DXEffectPool* m_pkPool;
    ID3DXEffectStateManager* m_pkStateManager = nullptr;
    D3DXHANDLE m_hTechnique = nullptr;
    std::map<const FxPass*, std::unique_ptr<FxPassObjects>> m_kPassObjects;
    const FxTechnique* m_pkActiveTechnique = nullptr;  // between Begin and End
    const FxPass* m_pkActivePass = nullptr;            // between BeginPass and EndPass
};

class FxEffectCompiler final : public FxBaseEffect<ID3DXEffectCompiler> {
public:
    explicit FxEffectCompiler(std::unique_ptr<FxEffectData> data) : FxBaseEffect(std::move(data)) {}

    STDMETHOD(SetLiteral)(D3DXHANDLE parameter, WINBOOL literal) override;
    STDMETHOD(GetLiteral)(D3DXHANDLE parameter, WINBOOL* literal) override;
    // Effect binaries cannot be written: that is what this compiler stands in for.
    STDMETHOD(CompileEffect)(DWORD, ID3DXBuffer** effect, ID3DXBuffer** errors) override;
    STDMETHOD(CompileShader)(D3DXHANDLE, const char*, DWORD, ID3DXBuffer** shader, ID3DXBuffer** errors,
                             ID3DXConstantTable** constants) override;

protected:
    REFIID OwnIid() const override { return IID_ID3DXEffectCompiler; }

private:
    std::vector<const FxParameter*> m_kLiterals;
};

}  // namespace fx
