// NSBPackingDef on Direct3D 10: the packing entries as a vertex description.
#include "engine/shaderlib/NSBPackingDef.h"

#include "engine/d3d10/NiD3D10VertexDescription.h"

// Measures first, because Create needs both counts, and defines the entries only once the
// description exists. Null when either step fails, which GetD3D10Shader treats as a failed build.
NiPointer<NiD3D10VertexDescription> NSBPackingDef::BuildD3D10VertexDescription()
{
    uint32_t entriesPerStream = 0;
    uint32_t streamCount = 0;
    NiD3D10VertexDescriptionPtr description;
    if (!MeasureDeclaration(entriesPerStream, streamCount) ||
        !NiD3D10VertexDescription::Create(entriesPerStream, streamCount, description)) {
        return nullptr;
    }
    DefineEntries(*description);
    return description;
}
