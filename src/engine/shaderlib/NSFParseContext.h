#pragma once
// The state of one shader-description parse and the actions of the grammar's constructs
// (NSFGrammar.y): the file's name and line count, the invalid-input count, the float list and range
// lists that value constructs fill, and the current objects of the binary shader tree (shader,
// attribute and object tables, packing definition, implementation, requirements, pass, state group,
// constant map, texture stage or texture, user-defined data block) with what each construct builds
// in them.
//
// One context exists at a time (GetCurrent): the parser and NSFParser::ReportInvalid are not
// re-entrant. Messages of the actions go to NiShaderRegistry::ReportError with codes (1, 1) ("* PARSE
// ERROR" and "* PARSE WARNING" texts naming the file and line; a few, said where, with (1, 0)); they
// do not count as errors of the file. Only the constant-map entries that fail and a nested constant-map
// platform block are invalid inputs (NSFParser::ReportInvalid), which fail the file. Constructs whose
// current object is missing only free their texts (the grammar frees them).
//
// Texts handed to the actions are borrowed; the grammar owns and frees them.

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/shaderlib/NSFScanner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NSBAttributeTable;
class NSBConstantMap;
class NSBImplementation;
class NSBObjectTable;
class NSBPackingDef;
class NSBPass;
class NSBRequirements;
class NSBShader;
class NSBStateGroup;
class NSBTexture;
class NSBTextureStage;
class NSBUserDefinedDataBlock;

class NSFParseContext {
public:
    // The range lists have 64 places and keep at most 63 values each; further values are dropped.
    static constexpr uint32_t RANGE_PLACES = 64;
    // The most floats an attribute may expect (its count times the floats of one element): a count
    // beyond it fails the attribute instead of padding millions of zeros.
    static constexpr uint32_t MAX_ATTRIBUTE_FLOATS = 65535;
    // Packing-entry defaults of the short entry form and of an omitted data type.
    static constexpr uint32_t PACKING_TYPE_NONE = 0x7FFFFFFF;
    static constexpr uint32_t PACKING_USAGE_FROM_INPUT = 14;
    // The input of a packing entry that is reported and not added.
    static constexpr uint32_t PACKING_INPUT_NONE = 0xFFFFFFFF;
    // Program types of program entries and constant maps.
    static constexpr uint32_t PROGRAM_VERTEX = 0;
    static constexpr uint32_t PROGRAM_PIXEL = 1;
    // The register of a constant-map entry that names its program variable instead.
    static constexpr uint32_t NO_REGISTER = 0xFFFFFFFF;
    // The bone-matrix mappings of CM_DEFINED.
    static constexpr uint32_t BONE_MATRIX3 = 0;
    static constexpr uint32_t BONE_MATRIX4 = 1;
    static constexpr uint32_t SKIN_BONE_MATRIX3 = 2;
    static constexpr uint32_t SKIN_BONE_MATRIX4 = 3;
    // Operator codes of CM_OPERATOR entries (the extra word's bits 28 to 31).
    static constexpr uint32_t OPERATOR_MULTIPLY = 0x10000000;
    static constexpr uint32_t OPERATOR_DIVIDE = 0x20000000;
    static constexpr uint32_t OPERATOR_ADD = 0x30000000;
    static constexpr uint32_t OPERATOR_SUBTRACT = 0x40000000;
    // Texture-stage and sampler states the grammar names (NSBStageStates, NSBSamplerStates numbering).
    static constexpr uint32_t STAGE_TEXCOORDINDEX = 15;
    static constexpr uint32_t STAGE_TEXTURETRANSFORMFLAGS = 16;
    static constexpr uint32_t SAMPLER_ADDRESSU = 0;
    static constexpr uint32_t SAMPLER_ADDRESSV = 1;
    static constexpr uint32_t SAMPLER_ADDRESSW = 2;
    static constexpr uint32_t SAMPLER_BORDERCOLOR = 3;
    static constexpr uint32_t SAMPLER_MAGFILTER = 4;
    static constexpr uint32_t SAMPLER_MINFILTER = 5;
    static constexpr uint32_t SAMPLER_MIPFILTER = 6;
    // The value of deprecated addressing modes and filters, and of USEMAPVALUE.
    static constexpr uint32_t DEPRECATED_VALUE = 0x7FFFFFFF;

    explicit NSFParseContext(const char* fileName);
    ~NSFParseContext();
    NSFParseContext(const NSFParseContext&) = delete;
    NSFParseContext& operator=(const NSFParseContext&) = delete;

    static NSFParseContext* GetCurrent();  // null outside a context's life

    // --- the run ---
    // Scans and parses `size` bytes of text. The number of invalid-input reports (0 for a clean
    // parse), or -1 when the scanner cannot be started.
    int Parse(const char* contents, size_t size);
    // Starts the scanner alone (Parse does it itself); false when it cannot be started.
    bool OpenScanner(const char* contents, size_t size) { return m_kScanner.Open(contents, size, *this); }
    int ScanToken(NSFValue& value) { return m_kScanner.Next(value); }  // the grammar's token source

    const char* GetFileName() const { return m_kFileName.c_str(); }
    int32_t GetLine() const { return m_iLine; }
    void AddLine() { ++m_iLine; }
    int32_t GetErrorCount() const { return m_iErrors; }
    void CountError() { ++m_iErrors; }
    // The text of the most recently scanned token (what invalid-input reports quote).
    const char* GetLastText() const { return m_kLastText.c_str(); }
    void SetLastText(const char* text, size_t length) { m_kLastText.assign(text, length); }
    // Set once a syntax error is reported: the rest of the file is read and skipped.
    bool IsSkipping() const { return m_bSkipping; }
    void SetSkipping() { m_bSkipping = true; }
    // The input ended inside a block comment: the message, and one invalid-input report unless the
    // file is already being skipped.
    void ReportUnterminatedComment();

    // --- texts the scanner and the grammar hand around (engine allocations) ---
    static char* CopyText(const char* text, size_t length);
    // `first` followed by `second`, in a new text; both are freed.
    static char* JoinTexts(char* first, char* second);
    static void FreeText(char* text);

    // --- the float list and the range lists ---
    // Empties the float list, zeroes the first four places of both range lists and empties them.
    void ResetFloats();
    void AddFloat(float value);
    const std::vector<float>& GetFloats() const { return m_kFloats; }
    // A written range: the minimum group goes to the minimum list, the maximum group to the maximum
    // list, and the range counts as given. An omitted range clears that mark.
    void SetRange(const NSFTuple& minimum, const NSFTuple& maximum);
    void ClearRange() { m_bRangeGiven = false; }

    // --- shader blocks ---
    // After "{": clears the per-shader slots, makes the shader (in the parsed shader list) and names it.
    void BeginShader(const char* name);
    void SetShaderDescription(const char* description);  // null: no description
    void EndShader();
    NSBShader* GetShader() const { return m_pkShader; }

    // --- attribute tables (NSFParseContext_attributes.cpp) ---
    void BeginAttributes(bool global);
    void EndAttributes();
    // `artist` is the mark: 1 ARTIST, 0 HIDDEN (hidden attributes).
    void AddBoolAttribute(const char* name, bool artist, bool value);
    void AddUnsignedIntAttribute(const char* name, bool artist, int32_t value);
    // Float, point2, point3, point4, matrix3 or matrix4 (`type`, NiShaderAttributeInfo codes 4 to 9)
    // from the float list; `count` 0 gives one value, more an array of that many elements.
    void AddFloatsAttribute(uint32_t type, const char* name, int32_t count, bool artist);
    void AddColorAttribute(const char* name, bool artist);
    // A null file is the empty text. The first form takes the texture slot counter and raises it.
    void AddTextureAttribute(const char* name, bool artist, const char* file);
    void AddTextureAttribute(const char* name, bool artist, int32_t slot, const char* file);

    // --- objects and packing definitions (NSFParseContext_packing.cpp) ---
    void BeginObjects();
    void EndObjects();
    void AddObject(const char* name, int32_t type, int32_t index);
    void BeginPackingDef(const char* name);
    void EndPackingDef();
    void SetPackingStream(int32_t stream);
    void SetPackingFixedFunction(bool fixedFunction);
    // An input keyword that has no input code in binary shaders: reported; PACKING_INPUT_NONE.
    uint32_t RejectPackingInput(const char* keyword);
    // Adds the entry to the current stream of the current definition (nothing for
    // PACKING_INPUT_NONE).
    void AddPackingEntry(int32_t shaderRegister, uint32_t input, uint32_t type, uint32_t tessellator,
                         uint32_t usage, int32_t usageIndex);

    // --- implementations, requirements and passes (NSFParseContext_implementations.cpp) ---
    // The platform bit of a platform-list name ("DX9" 2, "XENON" 8, "PS3" 16, "D3D10" 32, any letter
    // case); 0 for any other name, also for one of 64 characters or more.
    static uint32_t GetPlatformBit(const char* name);
    // After "{": the shader's implementation of that name, made at the next index when new (a name
    // already used continues its implementation); passes count from 0 again.
    void BeginImplementation(const char* name);
    void SetImplementationDescription(const char* description);  // null: the empty text
    void SetImplementationClassName(const char* className);
    // PACKINGDEF inside an implementation: a definition earlier in the shader block, else reported.
    void UsePackingDef(const char* name);
    void EndImplementation();
    NSBImplementation* GetImplementation() const { return m_pkImplementation; }
    void BeginRequirements();
    void SetVertexShaderVersion(uint32_t version);
    void SetPixelShaderVersion(uint32_t version);  // kept as 0xFFFF0000 OR its low 16 bits
    void SetUserVersion(uint32_t version);
    void SetRequiredPlatforms(uint32_t platforms);
    void SetBonesPerPartition(int32_t bones);
    // NBTMETHOD_MAX: warns that it is deprecated and gives NBTMETHOD_NI's value.
    uint32_t ReportDeprecatedBinormalTangentMethod() const;
    void SetBinormalTangentMethod(uint32_t method);
    void SetBinormalTangentUVSource(int32_t source);
    // USESNIRENDERSTATE, USESNILIGHTSTATE, SOFTWAREVPREQUIRED, SOFTWAREVPFALLBACK (any letter case);
    // other names are ignored.
    void SetRequirementFlag(const char* name, bool value);
    // At "}": the shader's version ranges and platforms widen to the requirements.
    void EndRequirements();
    // After "{": the implementation's pass at the pass index; at "}" the index rises.
    void BeginPass();
    void EndPass();

    // --- render states and programs (NSFParseContext_implementations.cpp) ---
    // The group of the current pass, else of the current implementation.
    void BeginRenderStates();
    void EndRenderStates();
    // Looks the state name up as the pending state: an unknown or deprecated name is reported and
    // leaves it invalid.
    void BeginRenderState(const char* name);
    // A value name of the pending render state; reported (and the state made invalid) when it is not
    // one.
    void SetPendingRenderStateValue(const char* valueName);
    void ApplyRenderState(bool save);
    // The pending state that the next Apply* sets when it is valid.
    void SetPendingState(uint32_t state, uint32_t value);
    void SetPendingValue(uint32_t value);  // keeps the pending state and its validity
    void DropPendingState();               // an entry that sets nothing
    // The platforms that platform blocks of programs and constant maps apply to.
    void SetPlatformMask(uint32_t platforms) { m_uiPlatformMask = platforms; }
    // The short program form: the file for every platform, then the entry point and shader target
    // when given (null: not written).
    void SetProgram(uint32_t program, const char* file, const char* entryPoint, const char* target);
    // The platform form: the file for the platforms of the mask.
    void SetPlatformProgramFile(uint32_t program, const char* file);
    void SetProgramEntryPoint(uint32_t program, const char* entryPoint);
    void SetProgramShaderTarget(uint32_t program, const char* target);
    void SetPassSoftwareVP(bool softwareVP);

    // --- constant maps (NSFParseContext_constantmaps.cpp) ---
    // After "{": the next vertex or pixel map of the current pass, else of the current implementation.
    void BeginConstantMap(uint32_t program);
    void EndConstantMap();
    // A platform block: its entries go to the platform lists of the mask. A block inside a block is an
    // invalid input, and its end also ends the enclosing block.
    void BeginConstantMapPlatforms();
    void EndConstantMapPlatforms();
    // CM_DEFINED of a bone matrix (BONE_MATRIX3 ...): `count` matrices from bone `first`; it also sets
    // the implementation's bone-matrix rows and kind. `variable` null: register form.
    void AddBoneMatrixEntry(uint32_t bone, uint32_t shaderRegister, const char* variable, int32_t first,
                            int32_t count);
    void AddDefinedEntry(const char* key, uint32_t shaderRegister, const char* variable, uint32_t extra);
    // CM_OBJECT: a mapping of an object of the shader's object table; failures are reported (1, 0)
    // and add nothing.
    void AddObjectEntry(const char* object, const char* mapping, uint32_t shaderRegister, const char* variable);
    // CM_ATTRIBUTE and CM_GLOBAL: AddAttributeToConstantMap, an invalid input when it fails.
    void AddAttributeEntry(const char* name, uint32_t shaderRegister, uint32_t count, uint32_t extra, bool global);
    // CM_CONSTANT: the float list as the entry's data.
    void AddConstantEntry(const char* name, uint32_t shaderRegister, uint32_t count);
    // CM_OPERATOR: SetupOperatorEntry, an invalid input when it fails.
    void AddOperatorEntry(const char* name, uint32_t shaderRegister, uint32_t count, const char* first,
                          uint32_t operation, const char* second, bool inverse, bool transpose);
    // Adds the shader's (or with `global` its global table's) attribute of that name with its current
    // value; false without a map or shader, for an unknown attribute and for types without data.
    bool AddAttributeToConstantMap(const char* name, uint32_t shaderRegister, uint32_t count, uint32_t extra,
                                   bool global);
    // Adds an entry computed from two entries of the current map; false, with an invalid-input report
    // for most reasons, when the operands or their types do not fit.
    bool SetupOperatorEntry(const char* name, uint32_t shaderRegister, uint32_t count, const char* first,
                            uint32_t operation, const char* second, bool inverse, bool transpose);
    // The attribute type of `first operation second` (type codes 3 to 10); 0 when invalid.
    static uint32_t GetOperatorResultType(uint32_t operation, uint32_t first, uint32_t second);

    // --- texture stages, samplers and textures (NSFParseContext_stages.cpp) ---
    // After "{": the pass's stage of that index (made when missing) with its transformation off.
    void BeginStage(int32_t index);
    // After "{": the pass's stage of that index, or without one a new stage at the end; it takes the
    // name (null: the empty name).
    void BeginSampler(bool indexGiven, int32_t index, const char* name);
    void EndStage();
    void BeginTexture(bool indexGiven, int32_t index, const char* name);
    void EndTexture();
    void ApplyStageState(bool save);
    void ReportDeprecatedStageState(const char* state);  // the entry sets nothing
    // TSS_TEXCOORDINDEX = USEMAPINDEX: the stage takes its coordinates from the map.
    void UseStageMapIndex();
    void EnableStageTransform();
    void SetStageTransformGlobal(uint32_t option, const char* name);
    void SetStageTransformConstant(uint32_t option);  // the float list: 16 floats, row by row
    // Texture sources of the current stage or texture: an engine map, a decal, a texture attribute
    // of the shader ("<name>": else an object with a texture), or any object by its name (an unknown
    // one reported (1, 0)).
    void SetTextureMap(uint32_t map);
    void SetDecalTexture(int32_t decal);
    void SetTextureFromAttribute(const char* name);
    void SetTextureFromObject(const char* name);
    // USEMAPVALUE: marks the sampler entry; DEPRECATED_VALUE.
    uint32_t UseMapValue();
    // A sampler state as the pending state; deprecated values (warned) and USEMAPVALUE for ADDRESSW
    // (reported (1, 0)) leave it invalid.
    void SetPendingSamplerState(uint32_t state, uint32_t value);
    void ReportDeprecatedSamplerState(const char* state);  // the entry sets nothing
    void ApplySamplerState(bool save);
    void EndSamplerEntry();  // clears the use-map mark

    // --- user-defined data (NSFParseContext_userdata.cpp) ---
    // After "{": the block of that name of the pass, else the implementation, else the shader (an
    // existing block is reported and filled on).
    void BeginUserData(const char* name);
    void EndUserData();
    void AddUserDataInt(const char* key, int32_t value);
    void AddUserDataBool(const char* key, bool value);
    // The float list: 1-4, 8, 9, 12 or 16 floats; other counts are reported (the size (1, 0)).
    void AddUserDataFloats(const char* key);
    void AddUserDataText(const char* key, const char* text);

private:
    struct PendingState {
        uint32_t state = 0;
        uint32_t value = 0;
        bool valid = false;
    };
    // Constant maps made so far in the current implementation or pass, by program (the text format
    // has no geometry maps).
    struct MapCounters {
        uint32_t vertex = 0;
        uint32_t pixel = 0;
    };

    bool PrepareFloats(uint32_t expected);
    void ReportAddFailure(const char* operation, const char* name) const;
    // Adds to the current map (to its platform lists inside a platform block); false without a map.
    bool AddMapEntry(const char* key, uint32_t flags, uint32_t extra, uint32_t shaderRegister,
                     uint32_t registerCount, const char* variable, uint32_t dataSize = 0, uint32_t dataStride = 0,
                     const void* data = nullptr, bool copyData = false);
    // The texture flags of the current stage, else of the current texture, through `change`.
    template <class Change>
    void ChangeTextureFlags(Change change);
    void SetObjectTextureFlags(uint16_t flags);
    void AddUserDataEntry(const char* key, uint32_t flags, uint32_t size, uint32_t stride, const void* data);

    NSFScanner m_kScanner;
    std::string m_kFileName;
    std::string m_kLastText;
    int32_t m_iLine = 1;
    int32_t m_iErrors = 0;
    bool m_bSkipping = false;

    std::vector<float> m_kFloats;
    std::array<float, RANGE_PLACES> m_afRangeMin = {};
    std::array<float, RANGE_PLACES> m_afRangeMax = {};
    uint32_t m_uiRangeMinCount = 0;
    uint32_t m_uiRangeMaxCount = 0;
    bool m_bRangeGiven = false;

    // Per-shader slots, cleared at each shader block's "{".
    NSBShader* m_pkShader = nullptr;  // held by the parsed shader list
    NSBAttributeTable* m_pkAttributeTable = nullptr;
    bool m_bGlobalTable = false;
    NSBObjectTable* m_pkObjectTable = nullptr;
    NSBPackingDef* m_pkPackingDef = nullptr;
    uint32_t m_uiStream = 0;
    bool m_bFixedFunction = false;
    uint32_t m_uiTextureSlot = 0;
    NSBImplementation* m_pkImplementation = nullptr;
    uint32_t m_uiImplementationIndex = 0;
    NSBRequirements* m_pkRequirements = nullptr;
    NSBPass* m_pkPass = nullptr;
    uint32_t m_uiPassIndex = 0;
    NSBStateGroup* m_pkStateGroup = nullptr;
    PendingState m_kPending;
    uint32_t m_uiPlatformMask = 0;
    NSBConstantMap* m_pkConstantMap = nullptr;
    uint32_t m_uiProgramType = PROGRAM_VERTEX;
    bool m_bInPlatformBlock = false;
    MapCounters m_kImplementationMaps;
    MapCounters m_kPassMaps;
    NSBTextureStage* m_pkStage = nullptr;
    NSBTexture* m_pkTexture = nullptr;
    bool m_bUseMapValue = false;
    NSBUserDefinedDataBlock* m_pkUserDataBlock = nullptr;  // held by its set

    static NSFParseContext* ms_pkCurrent;
};
