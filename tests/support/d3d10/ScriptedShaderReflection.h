/*
 * Serves the reflection interfaces from data a test adds with AddBuffer, Add and AddResource. A
 * reader goes from the reflection to a constant buffer, then to a variable and its type, and each
 * step returns a pointer to an object the previous one owns. Only the reflection is counted, so
 * those pointers and the names in the descriptors die with its last Release. A failed buffer or
 * variable lookup yields a placeholder, never null, so a chain of lookups can run to its end and
 * fail in GetDesc.
 */
#pragma once
// A Direct3D 10 shader reflection a test writes by hand: named constant buffers, each with named
// variables of a given offset, size, class, type, rows, columns and element count. Lookups of a
// missing buffer or variable answer an object whose GetDesc fails, as the runtime does. The
// reflection starts with one reference (the test's) and deletes itself at zero.

#include <d3d10shader.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace test {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// The defaults describe one row of four floats that is not an array. Offset and size are reported
// as given: nothing derives the size from rows and columns, so a test has to set it.
struct ScriptedVariable {
    std::string name;
    UINT offset = 0;
    UINT size = 0;
    D3D10_SHADER_VARIABLE_CLASS variableClass = D3D10_SVC_VECTOR;
    D3D10_SHADER_VARIABLE_TYPE type = D3D10_SVT_FLOAT;
    UINT rows = 1;
    UINT columns = 4;
    UINT elements = 0;
};

class ScriptedReflectionType : public ID3D10ShaderReflectionType {
public:
    // Not owned. ScriptedReflectionVariable::GetType sets it before handing the type out; null
    // marks the type of a missing variable.
    const ScriptedVariable* m_pkVariable = nullptr;
    // The two trailing zeros are the member count and offset: no structure members are scripted,
    // which matches the null answers of the member lookups below.
    HRESULT STDMETHODCALLTYPE GetDesc(D3D10_SHADER_TYPE_DESC* desc) override
    {
        if (!m_pkVariable) {
            return E_FAIL;
        }
        *desc = {m_pkVariable->variableClass, m_pkVariable->type, m_pkVariable->rows, m_pkVariable->columns,
                 m_pkVariable->elements, 0, 0};
        return S_OK;
    }
    ID3D10ShaderReflectionType* STDMETHODCALLTYPE GetMemberTypeByIndex(UINT index) override { return nullptr; }
    ID3D10ShaderReflectionType* STDMETHODCALLTYPE GetMemberTypeByName(const char* name) override { return nullptr; }
    const char* STDMETHODCALLTYPE GetMemberTypeName(UINT index) override { return nullptr; }
};

class ScriptedReflectionVariable : public ID3D10ShaderReflectionVariable {
public:
    ScriptedVariable m_kVariable;
    bool m_bValid = false;
    ScriptedReflectionType m_kType;
    // Flags are reported as 0 and the default value as null, whatever the test scripted. The name
    // points into m_kVariable and is not a copy.
    HRESULT STDMETHODCALLTYPE GetDesc(D3D10_SHADER_VARIABLE_DESC* desc) override
    {
        if (!m_bValid) {
            return E_FAIL;
        }
        *desc = {m_kVariable.name.c_str(), m_kVariable.offset, m_kVariable.size, 0, nullptr};
        return S_OK;
    }
    // The link is set again on each call, so it follows m_bValid and the variable's current
    // address. On a placeholder it becomes null and the type's GetDesc fails too.
    ID3D10ShaderReflectionType* STDMETHODCALLTYPE GetType() override
    {
        m_kType.m_pkVariable = m_bValid ? &m_kVariable : nullptr;
        return &m_kType;
    }
};

class ScriptedConstantBuffer : public ID3D10ShaderReflectionConstantBuffer {
public:
    std::string m_kName;
    // AddBuffer leaves this at the constant buffer type; a test wanting another type sets it
    // through the reference AddBuffer returns.
    D3D10_CBUFFER_TYPE m_eType = D3D10_CT_CBUFFER;
    UINT m_uiSize = 0;
    bool m_bValid = false;
    std::vector<std::unique_ptr<ScriptedReflectionVariable>> m_kVariables;
    // Stays invalid, as nothing sets its flag; every failed variable lookup in this buffer shares
    // it.
    ScriptedReflectionVariable m_kMissing;

    ScriptedConstantBuffer& Add(const ScriptedVariable& variable)
    {
        // Each variable has its own allocation, so pointers already handed out survive the growth
        // of the vector. Returning the buffer lets calls to Add be chained.
        auto added = std::make_unique<ScriptedReflectionVariable>();
        added->m_kVariable = variable;
        added->m_bValid = true;
        m_kVariables.push_back(std::move(added));
        return *this;
    }
    HRESULT STDMETHODCALLTYPE GetDesc(D3D10_SHADER_BUFFER_DESC* desc) override
    {
        if (!m_bValid) {
            return E_FAIL;
        }
        *desc = {m_kName.c_str(), m_eType, static_cast<UINT>(m_kVariables.size()), m_uiSize, 0};
        return S_OK;
    }
    ID3D10ShaderReflectionVariable* STDMETHODCALLTYPE GetVariableByIndex(UINT index) override
    {
        // With two variables, indexes 0 and 1 find them and 2 answers the placeholder.
        return index < m_kVariables.size() ? m_kVariables[index].get() : &m_kMissing;
    }
    ID3D10ShaderReflectionVariable* STDMETHODCALLTYPE GetVariableByName(const char* name) override
    {
        for (auto& variable : m_kVariables) {
            // The null check comes first because comparing a std::string with a null pointer is
            // undefined. Among equal names the first added wins.
            if (name && variable->m_kVariable.name == name) {
                return variable.get();
            }
        }
        return &m_kMissing;
    }
};

class ScriptedShaderReflection : public ID3D10ShaderReflection {
public:
    // The size is taken as given and not checked against the variables added later. The returned
    // reference stays valid when more buffers are added.
    ScriptedConstantBuffer& AddBuffer(const std::string& name, UINT size)
    {
        auto buffer = std::make_unique<ScriptedConstantBuffer>();
        buffer->m_kName = name;
        buffer->m_uiSize = size;
        buffer->m_bValid = true;
        m_kBuffers.push_back(std::move(buffer));
        return *m_kBuffers.back();
    }
    // A bound resource (texture, sampler or buffer) at a bind point.
    void AddResource(const std::string& name, D3D10_SHADER_INPUT_TYPE type, UINT bindPoint, UINT bindCount = 1)
    {
        m_kResources.push_back({name, type, bindPoint, bindCount});
    }
    bool m_bFailResources = false;  // GetResourceBindingDesc fails
    ULONG GetRefCount() const { return m_refs.load(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because no member may be read once the object has deleted
        // itself.
        const ULONG left = --m_refs;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    // BoundResources counts the resources even while m_bFailResources is set, so a reader is told
    // of bindings whose descriptions then fail. The other fields, signature parameter counts
    // included, are zero.
    HRESULT STDMETHODCALLTYPE GetDesc(D3D10_SHADER_DESC* desc) override
    {
        *desc = {};
        desc->ConstantBuffers = static_cast<UINT>(m_kBuffers.size());
        desc->BoundResources = static_cast<UINT>(m_kResources.size());
        return S_OK;
    }
    ID3D10ShaderReflectionConstantBuffer* STDMETHODCALLTYPE GetConstantBufferByIndex(UINT index) override
    {
        return index < m_kBuffers.size() ? m_kBuffers[index].get() : &m_kMissing;
    }
    ID3D10ShaderReflectionConstantBuffer* STDMETHODCALLTYPE GetConstantBufferByName(const char* name) override
    {
        for (auto& buffer : m_kBuffers) {
            if (name && buffer->m_kName == name) {
                return buffer.get();
            }
        }
        // This placeholder has no variables, so lookups in it answer its own missing variable.
        return &m_kMissing;
    }
    HRESULT STDMETHODCALLTYPE GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* desc) override
    {
        if (m_bFailResources || index >= m_kResources.size()) {
            return E_FAIL;
        }
        const Resource& resource = m_kResources[index];
        *desc = {};
        // The name points into the stored resource. A later AddResource may move the vector's
        // elements, so read the name before adding more.
        desc->Name = resource.name.c_str();
        desc->Type = resource.type;
        desc->BindPoint = resource.bindPoint;
        desc->BindCount = resource.bindCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) override
    {
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetOutputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) override
    {
        return E_FAIL;
    }

    // The private constructor and destructor keep instances on the heap, which Release needs for
    // its delete.
    static ScriptedShaderReflection* Create() { return new ScriptedShaderReflection; }

private:
    ScriptedShaderReflection() = default;
    virtual ~ScriptedShaderReflection() = default;
    std::atomic<ULONG> m_refs{1};
    struct Resource {
        std::string name;
        D3D10_SHADER_INPUT_TYPE type;
        UINT bindPoint;
        UINT bindCount;
    };
    std::vector<std::unique_ptr<ScriptedConstantBuffer>> m_kBuffers;
    std::vector<Resource> m_kResources;
    ScriptedConstantBuffer m_kMissing;
};

#pragma GCC diagnostic pop

} // namespace test
