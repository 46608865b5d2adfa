#pragma once
// The platform's preprocessor drops #line directives and does not keep line numbers across
// conditionals and includes. So, before preprocessing, every ordinary source line gets a marker
// naming its file and line ("__fxl_<file>_<line> "); the reader takes the markers out again and
// uses them for its messages. Directive lines and the lines continuing one are left alone.

#include <d3dx9shader.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fx {

constexpr const char* kLineMarkPrefix = "__fxl_";

std::string MarkLines(const char* text, size_t length, uint32_t fileIndex);

// Parses a marker identifier into file index and line; false for any other identifier.
bool ReadLineMark(const std::string& identifier, uint32_t& fileIndex, int& line);

// Passes includes on to the caller's handler and marks the lines of what it returns, numbering
// the files it has seen (0 is the main text).
class FxMarkingInclude : public ID3DXInclude {
public:
    FxMarkingInclude(ID3DXInclude* inner, const char* mainName);

    STDMETHOD(Open)(D3DXINCLUDE_TYPE type, LPCSTR name, LPCVOID parent, LPCVOID* data, UINT* bytes) override;
    STDMETHOD(Close)(LPCVOID data) override;

    const std::vector<std::string>& GetFileNames() const { return m_kFileNames; }

private:
    struct Opened {
        LPCVOID original;
        std::string marked;
    };
    ID3DXInclude* m_pkInner;
    std::vector<std::string> m_kFileNames;
    std::map<LPCVOID, std::unique_ptr<Opened>> m_kOpened;  // by the marked text handed out
};

}  // namespace fx
