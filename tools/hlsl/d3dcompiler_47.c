/*
 * d3dcompiler_47.dll for the test Wine prefixes only (never shipped): D3DCompile, D3DCompile2,
 * D3DCompileFromFile and D3DPreprocess run the HLSL compiler of vkd3d-shader, built by tools/setup from
 * Debian's Wine source; every other export is forwarded to the prefix's own d3dcompiler_43 (see the .def
 * file), so D3DX's assembler, disassembler and reflection stay Wine's.
 *
 * Wine's D3DX9 and D3DX10 import their compiler from d3dcompiler_47: with this DLL as a native override,
 * D3DXCompileShader and D3DXCreateEffect (which compiles effect text with the "fx_2_0" profile) use it.
 */
#define COBJMACROS
#include <windows.h>
#include <d3dcompiler.h>

#include <vkd3d_shader.h>

#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* vkd3d's own log reads its level from this environment variable (none, err, fixme, warn, trace). */
const char *const vkd3d_dbg_env_name = "VKD3D_SHADER_DEBUG";

/* Folds vkd3d's result codes into the HRESULTs that D3D callers test for. The default case takes
   each code without its own entry, so a shader that fails to compile comes back as E_FAIL and the
   reason is found only in the messages blob. */
static HRESULT hresult_from_vkd3d(int result)
{
    switch (result) {
    case VKD3D_OK: return S_OK;
    case VKD3D_ERROR_OUT_OF_MEMORY: return E_OUTOFMEMORY;
    case VKD3D_ERROR_INVALID_ARGUMENT: return E_INVALIDARG;
    case VKD3D_ERROR_NOT_IMPLEMENTED: return E_NOTIMPL;
    default: return E_FAIL;
    }
}

/* Copies the bytes into a new blob that the caller must release; the source buffer stays with
   whoever passed it. A size of 0 still creates a blob but skips the copy, so data may be NULL in
   that case. */
static HRESULT blob_from_bytes(const void *data, size_t size, ID3DBlob **blob)
{
    HRESULT hr = D3DCreateBlob(size, blob);
    if (SUCCEEDED(hr) && size)
        memcpy(ID3D10Blob_GetBufferPointer(*blob), data, size);
    return hr;
}

/* The compiler's log becomes the caller's error blob. A clean compile leaves no blob at all, as the
 * system's compiler does, so "no messages" and "an empty blob" never differ for a caller. */
static HRESULT hand_over_messages(char *messages, ID3DBlob **messages_blob)
{
    /* S_OK also covers the cases where no blob is made: no log, an empty log, or a caller that
       passed no messages_blob. Only a failed blob creation changes it. */
    HRESULT hr = S_OK;
    if (messages && *messages && messages_blob)
        hr = blob_from_bytes(messages, strlen(messages), messages_blob);
    /* The log belongs to vkd3d's allocator, so it goes back through vkd3d's own free function, on
       every path and only after the copy above. Callers must not touch messages after this
       function returns. */
    vkd3d_shader_free_messages(messages);
    return hr;
}

/* ---------------------------------------------------------------- includes */

/* D3D_COMPILE_STANDARD_FILE_INCLUDE: files are looked up beside the file being compiled, or in the
 * current folder when the source has no file name. */
struct file_include {
    /* Must stay the first member: file_include_open casts the ID3DInclude pointer straight back to
       struct file_include. */
    ID3DInclude iface;
    /* Borrowed, not copied, and never NULL: init_preprocess_info substitutes "" so that strrchr
       has a string to search. */
    const char *source_name;
};

/* Joins the folder of source_name with the requested name, reads the whole file into a malloc
   buffer and hands that buffer to the caller, who returns it through file_include_close. The type
   and parent are ignored, so quoted and angle-bracket includes resolve alike, and a nested include
   is looked up from the main source's folder rather than from that of the file containing it. */
static HRESULT STDMETHODCALLTYPE file_include_open(ID3DInclude *iface, D3D_INCLUDE_TYPE type,
                                                   const char *name, const void *parent, const void **data,
                                                   UINT *size)
{
    const struct file_include *include = (const struct file_include *)iface;
    const char *slash = strrchr(include->source_name, '\\');
    /* Counts the backslash itself, so the name can be appended directly. For "shaders\main.hlsl"
       the slash is at offset 7 and the length is 8, which keeps "shaders\"; without a backslash it
       is 0 and the name is used as it stands. */
    const size_t folder_length = slash ? (size_t)(slash - include->source_name + 1) : 0;
    char *path;
    HANDLE file;
    DWORD file_size, read = 0;
    char *buffer = NULL;
    HRESULT hr = E_FAIL;

    (void)type;
    (void)parent;
    if (!(path = malloc(folder_length + strlen(name) + 1)))
        return E_OUTOFMEMORY;
    memcpy(path, include->source_name, folder_length);
    /* memcpy left the folder part unterminated; this copy adds the terminator, for which the
       allocation reserved the extra byte. */
    strcpy(path + folder_length, name);
    file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    free(path);
    if (file == INVALID_HANDLE_VALUE)
        return E_FAIL;
    file_size = GetFileSize(file, NULL);
    /* An empty file is valid, but malloc(0) may return NULL and look like a lack of memory, so at
       least one byte is requested. A short read counts as failure, since the rest of the buffer
       would be uninitialised. */
    if (file_size != INVALID_FILE_SIZE && (buffer = malloc(file_size ? file_size : 1))
        && ReadFile(file, buffer, file_size, &read, NULL) && read == file_size) {
        *data = buffer;
        *size = file_size;
        /* Ownership has passed to the caller through *data; clearing the pointer turns the shared
           free below into a no-op on success, while a failed read still releases its buffer. */
        buffer = NULL;
        hr = S_OK;
    }
    free(buffer);
    CloseHandle(file);
    return hr;
}

static HRESULT STDMETHODCALLTYPE file_include_close(ID3DInclude *iface, const void *data)
{
    (void)iface;
    /* Pairs with the malloc in file_include_open, so only pointers that function returned may
       arrive here. */
    free((void *)data);
    return S_OK;
}

static ID3DIncludeVtbl file_include_vtbl = {file_include_open, file_include_close};

/* Bridges vkd3d's include callback to the caller's ID3DInclude, which travels as the context
   pointer. The bytes are not copied: code points at the include object's own buffer until
   close_include gives it back. Any failed HRESULT is reduced to VKD3D_ERROR. */
static int open_include(const char *name, bool local, const char *parent_data, void *context,
                        struct vkd3d_shader_code *code)
{
    ID3DInclude *include = context;
    const void *data = NULL;
    UINT size = 0;

    /* A caller that passed no include handler arrives here with a NULL context; an #include
       directive then fails instead of calling through a NULL interface. */
    if (!include)
        return VKD3D_ERROR;
    if (FAILED(ID3DInclude_Open(include, local ? D3D_INCLUDE_LOCAL : D3D_INCLUDE_SYSTEM, name, parent_data,
                                &data, &size)))
        return VKD3D_ERROR;
    code->code = data;
    code->size = size;
    return VKD3D_OK;
}

/* Returns the buffer to the same object that opened it, because only that object knows how it was
   allocated. No NULL check is needed: with a NULL context open_include never succeeds, so there is
   nothing to close. */
static void close_include(const struct vkd3d_shader_code *code, void *context)
{
    ID3DInclude_Close((ID3DInclude *)context, code->code);
}

/* Fills the preprocessor part shared by compiling and preprocessing. `file_include` backs the standard
 * file include and must live as long as the compile. */
static void init_preprocess_info(struct vkd3d_shader_preprocess_info *info, const D3D_SHADER_MACRO *macros,
                                 ID3DInclude *include, struct file_include *file_include,
                                 const char *source_name)
{
    const D3D_SHADER_MACRO *macro;

    /* The standard include is a marker value, not a real object, so it has to be replaced by a
       working interface before anything calls through it. */
    if (include == D3D_COMPILE_STANDARD_FILE_INCLUDE) {
        file_include->iface.lpVtbl = &file_include_vtbl;
        file_include->source_name = source_name ? source_name : "";
        include = &file_include->iface;
    }
    memset(info, 0, sizeof(*info));
    info->type = VKD3D_SHADER_STRUCTURE_TYPE_PREPROCESS_INFO;
    /* D3D_SHADER_MACRO and vkd3d_shader_macro are both a name and a value pointer. */
    info->macros = (const struct vkd3d_shader_macro *)macros;
    /* The D3D array carries no length and ends at an entry whose Name is NULL, while vkd3d wants a
       count. {"A","1"}, {"B","2"}, {NULL,NULL} gives 2, and a NULL array gives 0. */
    for (macro = macros; macro && macro->Name; ++macro)
        ++info->macro_count;
    info->pfn_open_include = open_include;
    info->pfn_close_include = close_include;
    info->include_context = include;
}

/* ---------------------------------------------------------------- compiling */

static enum vkd3d_shader_target_type target_for_profile(const char *profile)
{
    /* Matched by prefix so that every minor version and suffix is covered: "ps_2_0", "ps_2_a" and
       "ps_2_b" all hit "ps_2_". */
    static const char *const bytecode_prefixes[] = {"vs_1_", "vs_2_", "vs_3_", "ps_1_", "ps_2_", "ps_3_",
                                                    "vs.1.", "vs.2.", "vs.3.", "ps.1.", "ps.2.", "ps.3.",
                                                    "tx_1_"};
    size_t i;

    for (i = 0; i < sizeof(bytecode_prefixes) / sizeof(*bytecode_prefixes); ++i) {
        if (!strncmp(profile, bytecode_prefixes[i], strlen(bytecode_prefixes[i])))
            return VKD3D_SHADER_TARGET_D3D_BYTECODE;
    }
    /* Effect profiles are compared whole. What matches neither list, such as "vs_4_0" or an
       unknown profile, falls through to DXBC, and the compiler itself has to accept or reject the
       name. */
    if (!strcmp(profile, "fx_2_0") || !strcmp(profile, "fx_4_0") || !strcmp(profile, "fx_4_1")
        || !strcmp(profile, "fx_5_0"))
        return VKD3D_SHADER_TARGET_FX;
    return VKD3D_SHADER_TARGET_DXBC_TPF;
}

HRESULT WINAPI D3DCompile2(const void *data, SIZE_T data_size, const char *filename, const D3D_SHADER_MACRO *macros,
                           ID3DInclude *include, const char *entry_point, const char *profile, UINT flags,
                           UINT effect_flags, UINT secondary_flags, const void *secondary_data,
                           SIZE_T secondary_data_size, ID3DBlob **shader_blob, ID3DBlob **messages_blob)
{
    struct vkd3d_shader_compile_info compile_info;
    struct vkd3d_shader_preprocess_info preprocess_info;
    struct vkd3d_shader_hlsl_source_info hlsl_info;
    struct vkd3d_shader_compile_option options[6];
    /* Zeroed so that the error paths can free it even when the compiler produced nothing. */
    struct vkd3d_shader_code output = {0};
    struct file_include file_include;
    char *messages = NULL;
    unsigned int option_count = 0;
    HRESULT hr;
    int result;

    (void)secondary_flags;
    /* Cleared before any check, so a caller that releases its blobs after a failure never sees a
       stale pointer. */
    if (shader_blob)
        *shader_blob = NULL;
    if (messages_blob)
        *messages_blob = NULL;
    if (!data || !profile)
        return E_INVALIDARG;

    /* Options are appended one by one and option_count tracks the filled entries. At most five are
       added below, so a new one fits in the array of six, but a further one needs a larger array. */
    options[option_count].name = VKD3D_SHADER_COMPILE_OPTION_API_VERSION;
    options[option_count++].value = VKD3D_SHADER_API_VERSION_1_14;
    if (!(flags & D3DCOMPILE_DEBUG)) {
        options[option_count].name = VKD3D_SHADER_COMPILE_OPTION_STRIP_DEBUG;
        options[option_count++].value = true;
    }
    /* With neither flag set no option is passed and the compiler's default order applies. If both
       are set, row major wins. */
    if (flags & (D3DCOMPILE_PACK_MATRIX_ROW_MAJOR | D3DCOMPILE_PACK_MATRIX_COLUMN_MAJOR)) {
        options[option_count].name = VKD3D_SHADER_COMPILE_OPTION_PACK_MATRIX_ORDER;
        options[option_count++].value = (flags & D3DCOMPILE_PACK_MATRIX_ROW_MAJOR)
                                            ? VKD3D_SHADER_COMPILE_OPTION_PACK_MATRIX_ROW_MAJOR
                                            : VKD3D_SHADER_COMPILE_OPTION_PACK_MATRIX_COLUMN_MAJOR;
    }
    if (flags & D3DCOMPILE_ENABLE_BACKWARDS_COMPATIBILITY) {
        options[option_count].name = VKD3D_SHADER_COMPILE_OPTION_BACKWARD_COMPATIBILITY;
        options[option_count++].value = VKD3D_SHADER_COMPILE_OPTION_BACKCOMPAT_MAP_SEMANTIC_NAMES;
    }
    if (effect_flags & D3DCOMPILE_EFFECT_CHILD_EFFECT) {
        options[option_count].name = VKD3D_SHADER_COMPILE_OPTION_CHILD_EFFECT;
        options[option_count++].value = true;
    }

    memset(&hlsl_info, 0, sizeof(hlsl_info));
    hlsl_info.type = VKD3D_SHADER_STRUCTURE_TYPE_HLSL_SOURCE_INFO;
    hlsl_info.profile = profile;
    hlsl_info.entry_point = entry_point;
    hlsl_info.secondary_code.code = secondary_data;
    hlsl_info.secondary_code.size = secondary_data_size;

    init_preprocess_info(&preprocess_info, macros, include, &file_include, filename);
    /* Has to follow init_preprocess_info, which zeroes the whole structure. The finished chain
       runs compile_info, preprocess_info, hlsl_info; all three live on this stack frame, which
       outlasts the compile call. */
    preprocess_info.next = &hlsl_info;

    memset(&compile_info, 0, sizeof(compile_info));
    compile_info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    compile_info.next = &preprocess_info;
    compile_info.source.code = data;
    compile_info.source.size = data_size;
    compile_info.source_type = VKD3D_SHADER_SOURCE_HLSL;
    compile_info.target_type = target_for_profile(profile);
    compile_info.options = options;
    compile_info.option_count = option_count;
    compile_info.log_level = VKD3D_SHADER_LOG_INFO;  /* warnings too: a clean compile has none */
    compile_info.source_name = filename;

    result = vkd3d_shader_compile(&compile_info, &output, &messages);
    /* Done before looking at result, because the messages matter most when the compile failed. */
    hr = hand_over_messages(messages, messages_blob);
    /* A compile error takes precedence over a failure to create the messages blob, so hr is
       dropped here. */
    if (result) {
        vkd3d_shader_free_shader_code(&output);
        return hresult_from_vkd3d(result);
    }
    if (FAILED(hr)) {
        vkd3d_shader_free_shader_code(&output);
        return hr;
    }

    /* fx_4_x effects travel in a DXBC container; fx_2_0 and fx_5_0 are raw. */
    if (!strcmp(profile, "fx_4_0") || !strcmp(profile, "fx_4_1")) {
        struct vkd3d_shader_dxbc_section_desc section;
        struct vkd3d_shader_code container;

        /* The first letter sits in the lowest byte, so the tag is 0x30315846 and reads F, X, 1, 0
           in little-endian memory. */
        section.tag = 'F' | 'X' << 8 | '1' << 16 | (uint32_t)'0' << 24;  /* "FX10" */
        section.data = output;
        result = vkd3d_shader_serialize_dxbc(1, &section, &container, NULL);
        /* The section only borrowed output's bytes; serializing wrote them into a separate
           container, so the raw effect can be released whether or not that succeeded. */
        vkd3d_shader_free_shader_code(&output);
        if (result)
            return hresult_from_vkd3d(result);
        output = container;
    }

    /* Without a shader_blob the source is still compiled in full, and the caller gets the status
       and messages only. */
    hr = shader_blob ? blob_from_bytes(output.code, output.size, shader_blob) : S_OK;
    vkd3d_shader_free_shader_code(&output);
    return hr;
}

HRESULT WINAPI D3DCompile(const void *data, SIZE_T data_size, const char *filename, const D3D_SHADER_MACRO *macros,
                          ID3DInclude *include, const char *entry_point, const char *profile, UINT flags,
                          UINT effect_flags, ID3DBlob **shader_blob, ID3DBlob **messages_blob)
{
    /* The older entry point has no secondary data, so zeros and NULL stand in for it. */
    return D3DCompile2(data, data_size, filename, macros, include, entry_point, profile, flags, effect_flags, 0,
                       NULL, 0, shader_blob, messages_blob);
}

HRESULT WINAPI D3DCompileFromFile(const WCHAR *filename, const D3D_SHADER_MACRO *macros, ID3DInclude *include,
                                  const char *entry_point, const char *profile, UINT flags, UINT effect_flags,
                                  ID3DBlob **shader_blob, ID3DBlob **messages_blob)
{
    /* The narrow form of the file name, needed because D3DCompile takes a char string. It serves
       both in messages and as the base folder for the standard include; a name that does not fit
       makes the conversion fail and nothing is compiled. */
    char source_name[MAX_PATH];
    char *source = NULL;
    DWORD size, read = 0;
    HANDLE file;
    HRESULT hr;

    file = CreateFileW(filename, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return HRESULT_FROM_WIN32(GetLastError());
    size = GetFileSize(file, NULL);
    if (size == INVALID_FILE_SIZE)
        hr = HRESULT_FROM_WIN32(GetLastError());
    else if (!(source = malloc(size ? size : 1)))
        hr = E_OUTOFMEMORY;
    else if (!ReadFile(file, source, size, &read, NULL) || read != size)
        hr = E_FAIL;
    else if (!WideCharToMultiByte(CP_ACP, 0, filename, -1, source_name, sizeof(source_name), NULL, NULL))
        hr = HRESULT_FROM_WIN32(GetLastError());
    else
        hr = D3DCompile(source, size, source_name, macros, include, entry_point, profile, flags, effect_flags,
                        shader_blob, messages_blob);
    /* Safe to release only now: D3DCompile has finished with the text and its results are in
       separate blobs. On the earlier failures source is either NULL or a buffer that was never
       compiled. */
    free(source);
    CloseHandle(file);
    return hr;
}

HRESULT WINAPI D3DPreprocess(const void *data, SIZE_T data_size, const char *filename, const D3D_SHADER_MACRO *macros,
                             ID3DInclude *include, ID3DBlob **shader_blob, ID3DBlob **messages_blob)
{
    struct vkd3d_shader_compile_info compile_info;
    struct vkd3d_shader_preprocess_info preprocess_info;
    struct vkd3d_shader_code output = {0};
    struct file_include file_include;
    char *messages = NULL;
    HRESULT hr;
    int result;

    if (shader_blob)
        *shader_blob = NULL;
    if (messages_blob)
        *messages_blob = NULL;
    if (!data)
        return E_INVALIDARG;

    /* No HLSL source info is chained on here, as preprocessing needs neither profile nor entry
       point; next stays NULL from the zeroing inside. */
    init_preprocess_info(&preprocess_info, macros, include, &file_include, filename);

    memset(&compile_info, 0, sizeof(compile_info));
    compile_info.type = VKD3D_SHADER_STRUCTURE_TYPE_COMPILE_INFO;
    compile_info.next = &preprocess_info;
    compile_info.source.code = data;
    compile_info.source.size = data_size;
    compile_info.source_type = VKD3D_SHADER_SOURCE_HLSL;
    compile_info.target_type = VKD3D_SHADER_TARGET_NONE;
    compile_info.log_level = VKD3D_SHADER_LOG_INFO;
    compile_info.source_name = filename;

    result = vkd3d_shader_preprocess(&compile_info, &output, &messages);
    hr = hand_over_messages(messages, messages_blob);
    /* The text is copied only if both preprocessing and the message hand-over succeeded, so a
       failed call leaves *shader_blob NULL. */
    if (!result && SUCCEEDED(hr) && shader_blob)
        hr = blob_from_bytes(output.code, output.size, shader_blob);
    vkd3d_shader_free_shader_code(&output);
    /* As in D3DCompile2, vkd3d's own error outranks a blob failure. */
    return result ? hresult_from_vkd3d(result) : hr;
}
