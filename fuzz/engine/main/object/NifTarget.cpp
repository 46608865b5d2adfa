// The NIF target: load the input as a game loads a model, then use every object as the game would —
// update the scene, refresh its render state, list it, clone it, walk triangles, partition and deform
// skins, query palettes and additional data, convert images — save it, load the save again and save
// that once more. Faults: a crash or tracker report, a triangle naming a vertex the data do not have,
// a stream handed out beyond its block, a loaded graph that does not save, a save that does not load
// or does not save to as many bytes again, and engine objects left alive after the input.
#include "EngineTargets.h"

#include "fuzz/engine/support/EngineFuzzEnvironment.h"
#include "NifSeedGraphs.h"

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/geometry/NiTriBasedGeomData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiDebugStrings.h"
#include "fuzz/support/FuzzDriver.h"

#include <vector>

namespace engine_fuzz {

namespace {

NiPointer<NiStandardImageLoader> g_loader;

// Every object a save of the tops would write, in registration order: the whole graph, objects
// named by plain links included.
class GraphWalker : public NifStream {
public:
    bool RegisterSaveObject(NiObject* object) override
    {
        if (!NifStream::RegisterSaveObject(object)) {
            return false;
        }
        m_objects.push_back(object);
        return true;
    }
    const std::vector<NiObject*>& Objects() const { return m_objects; }

private:
    std::vector<NiObject*> m_objects;
};

std::vector<NiObject*> WalkGraph(const std::vector<NiObjectPtr>& tops, GraphWalker& walker)
{
    for (const NiObjectPtr& top : tops) {
        if (top) {
            top->RegisterForSave(walker);
        }
    }
    return walker.Objects();
}

void ListDebugStrings(const NiObject* object)
{
    NiDebugStringList strings;
    object->CollectDebugStrings(strings);
    FreeDebugStrings(strings);
}

void UseTriangles(const NiTriBasedGeomData& data)
{
    const uint32_t vertices = data.GetVertexCount();
    for (uint16_t t = 0; t < data.GetTriangleCount(); ++t) {
        uint16_t corner[3] = {};
        data.GetTriangleIndices(t, corner[0], corner[1], corner[2]);
        for (uint16_t index : corner) {
            if (index >= vertices) {
                fuzz::Fail("triangle %u of a %s names vertex %u of %u", t, data.GetType()->GetName(), index,
                           vertices);
            }
        }
    }
    uint16_t count = 0;
    const uint16_t* lengths = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    data.GetIndexArrays(count, lengths, indices, indexCount);
}

// What the renderer and the software skinning do with a skinned mesh.
void UseSkin(const NiGeometry& geometry, NiSkinInstance& instance)
{
    auto* data = NiTypeCastTo<NiTriBasedGeomData>(geometry.GetModelData());
    NiSkinData* skin = instance.GetSkinData();
    if (data && skin) {
        NiPointer<NiSkinPartition> partition = new NiSkinPartition();
        partition->MakePartitions(data, skin, 4, 4, true);
        partition->CheckIndices(skin->GetBoneCount(), data->GetVertexCount());
    }
    NiBound bound;
    instance.UpdateModelBound(bound);
    if (NiGeometryData* model = geometry.GetModelData()) {
        std::vector<NiPoint3> positions(model->GetVertexCount());
        std::vector<NiPoint3> normals(model->GetVertexCount());
        instance.Deform(model, positions.data(), normals.data(), nullptr, nullptr, sizeof(NiPoint3));
    }
}

void UseAdditionalData(const NiAdditionalGeometryData& extra)
{
    for (uint32_t i = 0; i < extra.GetDataStreamCount(); ++i) {
        unsigned char* first = nullptr;
        uint32_t type = 0, total = 0, unit = 0, stride = 0;
        uint16_t vertices = 0;
        if (!extra.GetDataStream(i, first, type, vertices, total, unit, stride)) {
            continue;
        }
        const NiAdditionalGeometryData::DataStream* descriptor = extra.GetDataStreamDescriptor(i);
        const NiAdditionalGeometryData::DataBlock* block = extra.GetDataBlock(descriptor->m_uiBlockIndex);
        const uint64_t end = vertices == 0 ? 0 : uint64_t(vertices - 1) * stride + unit;
        if (!block || first - block->m_pucDataBlock + end > block->m_uiDataBlockSize) {
            fuzz::Fail("additional data stream %u reaches past its block", i);
        }
        volatile unsigned sum = 0;
        for (uint32_t v = 0; v < vertices; ++v) {
            for (uint32_t b = 0; b < unit; ++b) {
                sum = sum + first[uint64_t(v) * stride + b];
            }
        }
    }
}

void UseImage(NiPixelData* image)
{
    if (!image || !image->HasStorage()) {
        return;
    }
    g_loader->ConvertPixelData(image, NiPixelFormat::RGBA32, nullptr, true);
    g_loader->ConvertPixelData(image, NiPixelFormat::RGB24, nullptr, false);
    g_loader->ConvertPixelData(image, NiPixelFormat::BUMPLUMA32, nullptr, false);
}

void UseObject(NiObject* object, const std::vector<NiObject*>& graph)
{
    ListDebugStrings(object);
    if (auto* geometry = NiTypeCastTo<NiGeometry>(object)) {
        if (NiSkinInstance* instance = geometry->GetSkinInstance()) {
            UseSkin(*geometry, *instance);
        }
    } else if (auto* triangles = NiTypeCastTo<NiTriBasedGeomData>(object)) {
        UseTriangles(*triangles);
    } else if (auto* extra = NiTypeCastTo<NiAdditionalGeometryData>(object)) {
        UseAdditionalData(*extra);
    } else if (auto* image = NiTypeCastTo<NiPixelData>(object)) {
        UseImage(image);
    } else if (auto* texture = NiTypeCastTo<NiSourceTexture>(object)) {
        texture->GetWidth();
        UseImage(texture->GetSourcePixelData());
    } else if (auto* palette = NiTypeCastTo<NiDefaultAVObjectPalette>(object)) {
        palette->GetAVObject("no such object");
        for (NiObject* other : graph) {
            if (auto* named = NiTypeCastTo<NiAVObject>(other); named && named->GetName().CStr()) {
                palette->GetAVObject(named->GetName().CStr());
            }
        }
    }
}

// Update, render state, and the scene queries of a frame.
void UseScene(NiAVObject& scene)
{
    scene.Update(0.0f);
    scene.Update(0.5f);
    scene.RefreshPropertyState();
    scene.RefreshEffectState();
    scene.FindByName(NiSharedString("Bip01"));
}

std::vector<uint8_t> Save(const std::vector<NiObjectPtr>& tops, const char* what)
{
    NifStream saver;
    for (const NiObjectPtr& top : tops) {
        saver.InsertTopObject(top);
    }
    char* buffer = nullptr;
    uint32_t size = 0;
    if (!saver.SaveBuffer(buffer, size)) {
        fuzz::Fail("%s does not save", what);
    }
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

// Loads as a game does: the stream goes, the caller keeps the top objects.
bool Load(const uint8_t* bytes, size_t size, std::vector<NiObjectPtr>& tops, NifStream::Error& error,
          std::string& text)
{
    NifStream stream;
    const bool loaded = stream.LoadBuffer(bytes, static_cast<uint32_t>(size));
    error = static_cast<NifStream::Error>(stream.GetLastError());
    text = stream.GetLastErrorText();
    for (uint32_t i = 0; loaded && i < stream.GetTopObjectCount(); ++i) {
        tops.emplace_back(stream.GetTopObjectAt(i));
    }
    return loaded;
}

void UseGraph(const std::vector<NiObjectPtr>& tops)
{
    GraphWalker walker;
    const std::vector<NiObject*> graph = WalkGraph(tops, walker);
    for (NiObject* object : graph) {
        UseObject(object, graph);
    }
    for (const NiObjectPtr& top : tops) {
        if (auto* scene = NiTypeCastTo<NiAVObject>(top.Get())) {
            UseScene(*scene);
        }
    }
}

bool RunNif(const fuzz::Bytes& input)
{
    const uint32_t liveBefore = LiveObjects();
    bool taken = false;
    {
        std::vector<NiObjectPtr> tops;
        NifStream::Error error = NifStream::NIF_ERROR_NONE;
        std::string text;
        if (!Load(input.data(), input.size(), tops, error, text)) {
            fuzz::Note("refused (error %u): %s", static_cast<unsigned>(error), text.c_str());
        } else {
            taken = true;
            UseGraph(tops);
            // Copies are used as the game uses instances of a model.
            std::vector<NiObjectPtr> copies;
            for (const NiObjectPtr& top : tops) {
                copies.emplace_back(top ? top->Clone() : nullptr);
            }
            UseGraph(copies);
            for (size_t i = 0; i < tops.size(); ++i) {
                if (tops[i]) {
                    tops[i]->IsEqualTo(copies[i]);
                }
            }

            const std::vector<uint8_t> saved = Save(tops, "a loaded graph");
            fuzz::KeepForInspection("saved", saved);
            std::vector<NiObjectPtr> reloaded;
            if (!Load(saved.data(), saved.size(), reloaded, error, text)) {
                fuzz::Fail("a loaded graph saves into a file that does not load again (error %u: %s)",
                           static_cast<unsigned>(error), text.c_str());
            }
            UseGraph(reloaded);
            // The same graph again: the bytes may come in another order (palette entries follow
            // their map), never in another amount.
            const std::vector<uint8_t> again = Save(reloaded, "a reloaded graph");
            if (again.size() != saved.size()) {
                fuzz::KeepForInspection("saved-again", again);
                fuzz::Fail("a loaded graph saved, loaded and saved again takes %zu bytes instead of %zu",
                           again.size(), saved.size());
            }
        }
    }
    CheckNothingLeft(liveBefore);
    return taken;
}

} // namespace

fuzz::Target NifTarget()
{
    fuzz::Target target;
    target.name = "nif";
    target.what = "NIF graphs: load, update, list, clone, triangles, skins, palettes, images, save and reload";
    target.makeSeeds = MakeNifSeeds;
    target.makeRegressions = MakeNifRegressions;
    target.run = RunNif;
    target.setUp = [] {
        StartEngine();
        g_loader = new NiStandardImageLoader();
    };
    target.tearDown = [] {
        g_loader = nullptr;
        StopEngine();
    };
    return target;
}

} // namespace engine_fuzz
