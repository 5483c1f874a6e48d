// Index of this file:
// [SECTION] Built-ins and GPU records
// [SECTION] Shader and texture helpers
// [SECTION] Device life cycle
// [SECTION] Targets
// [SECTION] Resources
// [SECTION] Drawing
// [SECTION] Readback, presenting and errors

#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/HeadlessGLContext.h"

namespace easel {
namespace {

// [SECTION] Built-ins and GPU records

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// The uniforms the device fills itself from the DrawItem and FrameUniforms. None marks the rest,
// whose values come from the material or the shader's defaults.
enum class Builtin {
    None,
    ObjectToWorld,
    WorldToObject,
    MatrixVP,
    MatrixV,
    MatrixP,
    NormalMatrix,
    Tint,
    UVRect,
    Time,
    CameraPosition,
    LightDirection,
    LightColor,
};

// Searched only while a program's uniforms are reflected; draws then switch on the enum instead of
// comparing names.
Builtin BuiltinOf(std::string_view name) {
    static const std::pair<std::string_view, Builtin> kBuiltins[] = {
        {"easel_ObjectToWorld", Builtin::ObjectToWorld},
        {"easel_WorldToObject", Builtin::WorldToObject},
        {"easel_MatrixVP", Builtin::MatrixVP},
        {"easel_MatrixV", Builtin::MatrixV},
        {"easel_MatrixP", Builtin::MatrixP},
        {"easel_NormalMatrix", Builtin::NormalMatrix},
        {"easel_Tint", Builtin::Tint},
        {"easel_UVRect", Builtin::UVRect},
        {"easel_Time", Builtin::Time},
        {"easel_CameraPosition", Builtin::CameraPosition},
        {"easel_LightDirection", Builtin::LightDirection},
        {"easel_LightColor", Builtin::LightColor},
    };
    for (const auto& [n, b] : kBuiltins)
        if (n == name) return b;
    return Builtin::None;
}

// One active uniform with everything about it that can be worked out after linking, so that
// SetUniforms only has to walk the list. A unit of 0 or more marks a sampler, and a filled stOf
// marks a texture's scale and offset.
struct Uniform {
    std::string name;
    GLenum type = 0;
    GLint location = -1;
    Builtin builtin = Builtin::None;
    int unit = -1;     // samplers: the texture unit
    std::string stOf;  // "<Texture>_ST": scale (xy) and offset (zw) of that texture's slot
    // The shader's default numbers for this name, used when the material has no value of a usable
    // type.
    std::vector<float> fallback;
    DefaultTexture defaultTexture = DefaultTexture::White;
};

// The cache entry for a shader name. It is kept even when linking failed, with a borrowed id or 0,
// so a broken shader is not compiled and logged again on each draw.
struct Program {
    // Compared with the ShaderInfo's serial to notice that the entry is out of date.
    std::uint64_t serial = 0;
    GLuint id = 0;
    bool owned = false;  // false: borrowed fallback program
    std::vector<Uniform> uniforms;
};

// The GPU copy of one Texture. The map's key is a raw pointer that may be reused after the texture
// dies; the weak owner tells whether the copy still belongs to the object at that address.
struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    GLuint id = 0;
    std::uint64_t version = 0;
    bool reloadable = false;    // its texture can make the pixels again, so the copy may be dropped
    std::size_t bytes = 0;      // the GPU memory it takes, mips included
    int width = 0, height = 0;  // the storage's size and format: an upload that matches writes in place
    GLint internalFormat = 0;
    std::uint64_t lastFrame = 0;  // the device's frame count when last bound
    std::uint64_t lastUse = 0;    // a count of binds, for least-recently-used order
};

// A framebuffer with its colour texture and depth buffer. An fbo of 0 means there is none. The
// screen's target has no owner.
struct GpuTarget {
    std::weak_ptr<const RenderTexture> owner;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// The buffers of one Mesh. Its submeshes share both buffers and differ only in their range of
// indices.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<std::size_t, std::size_t>> submeshes;  // first index, index count
    std::size_t bytes = 0;                                       // vertex and index buffers
};

// Last applied fixed-function state, so draws only change what differs.
struct StateCache {
    // An empty optional means the state is unknown, and Apply then sets everything it covers. Code
    // that changes GL state behind Apply must reset it.
    std::optional<RenderState> state;
    std::optional<bool> mirrored;
    // GL gives no object the name 0, so 0 here forces the next draw to bind its program; the same
    // holds for the vertex array.
    GLuint program = 0;
    GLuint vao = 0;
};

// [SECTION] Shader and texture helpers

std::string_view ErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown";
    }
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null. At least one byte is kept so that a reported length of
    // 0 still gives a valid buffer; the null and trailing newlines are stripped below.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns a shader object the caller must delete, or 0 once the driver's message has been logged.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shader) {
    const GLuint id = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(id, 1, &text, nullptr);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return id;
    Debug::LogErrorf("Shader '{}': the {} shader does not compile: {}", shader,
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(id, false));
    // Deleted after logging, because InfoLog reads the message from this object.
    glDeleteShader(id);
    return 0;
}

// A linked program, or 0 with the reason logged under the shader's name.
GLuint Link(const ShaderInfo& info) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, info.vertexSource(), info.name());
    // The fragment stage is tried only if the vertex stage compiled, so a shader broken in both
    // reports the vertex error first.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, info.fragmentSource(), info.name()) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they are bound before it. They match attributes 0 to
    // 3 in MeshFor, which lets one vertex array serve all programs linked here.
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_Normal");
    glBindAttribLocation(program, 2, "a_UV");
    glBindAttribLocation(program, 3, "a_Color");
    glLinkProgram(program);
    // The linked program no longer needs its stages. Detached, they are freed by the deletes below
    // instead of living as long as the program.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    Debug::LogErrorf("Shader '{}': the program does not link: {}", info.name(), InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
}

// Asks a linked program for its active uniforms and resolves each one's location, built-in,
// texture unit and defaults. It leaves the program in use, which is why ProgramFor forgets the
// cached program afterwards.
std::vector<Uniform> ReflectUniforms(GLuint program, const ShaderInfo& info) {
    std::vector<Uniform> out;
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::string buffer(static_cast<std::size_t>(std::max(maxLength, 1)), '\0');
    // glUniform1i below writes to the program in use, so this one must be current first.
    glUseProgram(program);
    // Samplers take units in the order they are reported: the first gets 0, the second 1.
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), maxLength, &length, &size, &type, buffer.data());
        Uniform u;
        u.name.assign(buffer.data(), static_cast<std::size_t>(length));
        // GL reports an array under its first element. Cut to the plain name, "_Weights[0]"
        // becomes "_Weights" and can match a material property.
        if (u.name.ends_with("[0]")) u.name.resize(u.name.size() - 3);
        u.type = type;
        u.location = glGetUniformLocation(program, u.name.c_str());
        if (u.location < 0) continue;  // members of uniform blocks: not used by our shaders
        u.builtin = BuiltinOf(u.name);
        if (type == GL_SAMPLER_2D) {
            u.unit = nextUnit++;
            // The program object remembers the unit, so it is set once here and draws only bind
            // textures to it.
            glUniform1i(u.location, u.unit);
            u.defaultTexture = info.DefaultTextureOf(u.name);
        } else if (u.name.ends_with("_ST") && type == GL_FLOAT_VEC4) {
            // "_Mask_ST" loses its last three characters, so stOf becomes "_Mask", the slot whose
            // scale and offset it takes.
            u.stOf = u.name.substr(0, u.name.size() - 3);
        }
        u.fallback = info.DefaultValues(u.name);
        out.push_back(std::move(u));
    }
    return out;
}

// Turns a material value into N floats, falling back to the shader's defaults. With N = 3 a float
// 0.5 gives {0.5, 0.5, 0.5}; with N = 2 a colour gives its red and green only.
template <std::size_t N>
std::array<float, N> Numbers(const Material::Value* value, const std::vector<float>& fallback) {
    std::array<float, N> out{};
    if (value) {
        if (const float* f = std::get_if<float>(value)) {
            out.fill(*f);
        } else if (const int* i = std::get_if<int>(value)) {
            out.fill(static_cast<float>(*i));
        } else if (const Color* c = std::get_if<Color>(value)) {
            const float v[4] = {c->r, c->g, c->b, c->a};
            for (std::size_t k = 0; k < N && k < 4; ++k) out[k] = v[k];
        } else if (const glm::vec4* v = std::get_if<glm::vec4>(value)) {
            for (std::size_t k = 0; k < N && k < 4; ++k) out[k] = (*v)[static_cast<glm::length_t>(k)];
        } else {
            // A value of some other type, such as a texture slot, counts as not set, so the
            // defaults apply.
            value = nullptr;
        }
        if (value) {
            // A single number into a vector fills every component; colours and vectors are read as given.
            return out;
        }
    }
    // Components the defaults do not reach stay 0: {1, 2} read as four numbers gives {1, 2, 0, 0}.
    for (std::size_t k = 0; k < N && k < fallback.size(); ++k) out[k] = fallback[k];
    return out;
}

// With mipmaps, Trilinear blends two levels, while the remaining linear mode filters within the
// nearest level only.
GLint MinFilter(const Texture& t) {
    if (t.filterMode() == FilterMode::Point) return t.mipmaps() ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!t.mipmaps()) return GL_LINEAR;
    return t.filterMode() == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

// Clamp leaves the switch and shares the final return with any value outside the enum.
GLint Wrap(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Repeat:
            return GL_REPEAT;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Clamp:
            break;
    }
    return GL_CLAMP_TO_EDGE;
}

// Works on the texture bound to the active unit. Without mip levels the minifying filter must not
// be a mipmap one, or GL treats the texture as incomplete and it samples as black.
void ApplySampling(const Texture& t, bool hasMips) {
    const GLint minFilter =
        hasMips ? MinFilter(t) : (t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(t.wrapMode()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(t.wrapMode()));
}

// How a texture's pixels go to the GPU. A picture whose RGBA carries one channel of information (white
// with coverage in alpha as glyphs and rounded shapes, black with alpha as shadows, opaque greys, or
// premultiplied white) goes up as one byte a texel, and the sampler's swizzle makes the same RGBA again:
// a quarter of the memory, the same samples.
struct UploadLayout {
    // The defaults describe a plain RGBA upload, which LayoutOf returns whenever one channel is
    // not enough.
    GLint internalFormat = GL_RGBA8;
    GLenum format = GL_RGBA;
    int channel = -1;  // the byte of each RGBA texel uploaded; -1: all four
    // What the sampler returns as red, green, blue and alpha: a stored channel, or the constant
    // GL_ZERO or GL_ONE.
    std::array<GLint, 4> swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};

    std::size_t bytesPerTexel() const { return channel < 0 ? 4 : 1; }
};

// Finds out in one pass whether a single byte per texel can stand for the picture. It gives up at
// the first texel that leaves no candidate, so most coloured pictures are scanned only in part.
UploadLayout LayoutOf(const std::vector<std::uint8_t>& rgba) {
    // Each candidate holds while every texel so far fits it; transparent texels count too, since bilinear
    // filtering blends their colour in.
    bool white = true, black = true, opaqueGrey = true, premultipliedWhite = true;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint8_t r = rgba[i], a = rgba[i + 3];
        // Unequal red, green and blue rule out all four candidates at once.
        if (rgba[i + 1] != r || rgba[i + 2] != r) return {};
        white = white && r == 255;
        black = black && r == 0;
        opaqueGrey = opaqueGrey && a == 255;
        premultipliedWhite = premultipliedWhite && r == a;
        // The flags cover the whole picture so far: (255, 255, 255, 0) leaves only white, and a
        // following (90, 90, 90, 255) leaves nothing.
        if (!white && !black && !opaqueGrey && !premultipliedWhite) return {};
    }
    // Without texels all four flags would still be true and pick a one-channel layout for no data.
    if (rgba.empty()) return {};
    UploadLayout layout;
    layout.internalFormat = GL_R8;
    layout.format = GL_RED;
    // Alpha is the byte that varies, so it travels in the red channel and the colour is a
    // constant. A shadow texel (0, 0, 0, 77) goes up as 77 and samples as (0, 0, 0, 77).
    if (white || black) {
        const GLint fixed = white ? GL_ONE : GL_ZERO;
        layout.channel = 3;
        layout.swizzle = {fixed, fixed, fixed, GL_RED};
    } else {
        // The grey level is the byte that varies. (90, 90, 90, 255) goes up as 90 with alpha fixed
        // at one; (90, 90, 90, 90) reads its alpha from the same byte.
        layout.channel = 0;
        layout.swizzle = {GL_RED, GL_RED, GL_RED, opaqueGrey ? GL_ONE : GL_RED};
    }
    return layout;
}

// The bytes of one channel of RGBA texels.
std::vector<std::uint8_t> Channel(const std::vector<std::uint8_t>& rgba, int channel) {
    // The channel must be 0 to 3, which picks that byte out of each group of four.
    std::vector<std::uint8_t> out(rgba.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = rgba[i * 4 + static_cast<std::size_t>(channel)];
    return out;
}

// On failure the names made so far stay in the target, and the caller must pass it to FreeTarget.
// It also changes the bound framebuffer, the viewport, the depth mask and the active unit's
// texture, so callers put back or forget what they rely on.
bool MakeTarget(GpuTarget& target, int width, int height, std::string_view name) {
    target.width = width;
    target.height = height;
    glGenFramebuffers(1, &target.fbo);
    glGenTextures(1, &target.color);
    glGenRenderbuffers(1, &target.depth);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The storage has one level and GL's default minifying filter expects mipmaps, so a filter
    // without them is needed before the target can be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogErrorf("Graphics: the render target '{}' ({}x{}) is incomplete (0x{:04x})", name, width,
                         height, status);
        return false;
    }
    // A new target starts transparent black, not with whatever memory held.
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    // glClear respects the depth mask, so depth writes must be on for the depth buffer to be
    // cleared.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Resetting the whole struct leaves fbo at 0, by which BindScreen knows there is no target any
// more.
void FreeTarget(GpuTarget& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

// Reads whatever framebuffer is bound, so callers bind theirs first. GL's origin is the lower
// left, so the first row of pixels is the bottom one.
std::shared_ptr<Texture> ReadBound(int width, int height, std::string name) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return std::make_shared<Texture>(std::move(name), width, height, std::move(pixels));
}

}  // namespace

// [SECTION] Device life cycle

struct GraphicsDevice::Impl {
    ContextFactory factory;
    std::unique_ptr<GLContext> context;
    // Set before the factory is called, which therefore runs at most once per device.
    bool tried = false;
    // Final: once the context could not be made or first made current, Ready answers false without
    // trying again.
    bool unavailable = false;
    // WebGL 2 (the page's canvas) rather than OpenGL ES 3. WebGL has no texture swizzles (there every picture
    // goes up as RGBA), and its driver sits in another process, so finishing a frame there is a round trip.
    bool webgl = false;
    bool errorChecks =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    int errors = 0;
    Stats stats;

    std::map<std::string, Program, std::less<>> programs;
    // Keys here, in targets and in meshes are raw pointers and do not keep anything alive; each
    // entry's weak owner shows when it is stale.
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::uint64_t frame = 0, uses = 0;  // frames collected, texture binds
    std::unordered_map<const Texture*, GpuTarget> targets;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GpuTarget screen;
    GLuint defaults[4] = {0, 0, 0, 0};  // DefaultTexture order
    StateCache cache;
    // The size given to the last successful BindScreen or BindTarget, kept so that TargetFor can
    // restore the viewport. 0 until something has been bound.
    int boundWidth = 0, boundHeight = 0;
    std::size_t freedSinceTrim = 0;  // bytes of GPU copies deleted since the heap last gave pages back

    // Gives the heap's free pages back to the system once GPU copies worth a few megabytes have gone (a
    // level's meshes and pictures, an ad's art). With a software GL they were driver allocations, freed in
    // pieces between long-lived small ones, which the heap alone seldom returns.
    void ReturnFreedMemory(std::size_t freed);

    const Program& ProgramFor(const ShaderInfo& info, const ShaderInfo& fallback);
    GLuint TextureId(const std::shared_ptr<const Texture>& texture);
    GpuTarget* TargetFor(const std::shared_ptr<const RenderTexture>& texture);
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void Apply(const RenderState& state, bool mirrored);
    void SetUniforms(const Program& program, const DrawItem& item, const FrameUniforms& frame);
    void MakeDefaults();
    void FreeAll();
};

// Makes no GL call. The context is opened by the first call that passes through Ready, so a device
// that never draws costs none.
GraphicsDevice::GraphicsDevice(ContextFactory factory) : impl_(std::make_unique<Impl>()) {
    impl_->factory =
        factory ? std::move(factory)
                : ContextFactory([]() -> std::unique_ptr<GLContext> { return HeadlessGLContext::Create(); });
}

GraphicsDevice::~GraphicsDevice() {
    // GL deletes names in whichever context is current, so this device's own must be current
    // before anything is freed.
    if (impl_->context && impl_->context->MakeCurrent()) impl_->FreeAll();
}

namespace {

// Texture pixels and, with a software GL, the GPU copies too, come and go in blocks of megabytes, and a
// software rasterizer bins each frame's draws in blocks of 64 KB that live until the frame is rasterized.
// glibc raises its mmap threshold each time a large block is freed, after which such blocks come from the
// heap, where long-lived small allocations between them keep the heap from shrinking; a fixed threshold
// just under the bin blocks keeps them all mapped, so freeing one returns its memory.
void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // The static's initialiser runs once per process, however many devices are made.
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 64 * 1024) == 1; }();
    (void)once;
#endif
}

}  // namespace

// The gate in front of GL work. The first call opens the context and makes the default textures;
// later calls make the context current. A failure on the first call is final, while a later one
// only makes that call return false.
bool GraphicsDevice::Ready() {
    Impl& d = *impl_;
    if (d.unavailable) return false;
    if (!d.tried) {
        d.tried = true;
        KeepLargeBlocksMapped();
        d.context = d.factory();
        if (!d.context) {
            d.unavailable = true;
            Debug::LogWarning("Graphics: no OpenGL ES 3 context; frames are not drawn");
            return false;
        }
        if (!d.context->MakeCurrent()) {
            d.unavailable = true;
            d.context.reset();
            return false;
        }
        Debug::Logf("Graphics: {}", d.context->description());
        // A WebGL context names itself in its version string. A null string counts as not WebGL.
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        d.webgl = version && std::strstr(version, "WebGL");
        d.MakeDefaults();
        return true;
    }
    if (!d.context->MakeCurrent()) return false;
    // Another device may have drawn on this thread with its own context: forget the cached state.
    d.cache = {};
    return true;
}

bool GraphicsDevice::unavailable() const {
    return impl_->unavailable;
}

std::string GraphicsDevice::description() const {
    return impl_->context ? impl_->context->description() : std::string();
}

// SetUniforms picks one of these 1x1 textures by the value of DefaultTexture, so the rows must
// stay in that enum's order.
void GraphicsDevice::Impl::MakeDefaults() {
    const std::uint8_t colours[4][4] = {
        {255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}, {128, 128, 255, 255}};
    glGenTextures(4, defaults);
    for (int i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, defaults[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, colours[i]);
        // There is only the base level, so the default mipmap filter would leave these textures
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
}

void GraphicsDevice::Impl::ReturnFreedMemory(std::size_t freed) {
    // 2 << 20 is 2,097,152 bytes. Frees of 1,500,000 and then 700,000 bytes do nothing the first
    // time and trim the second, after which the count starts again from 0.
    constexpr std::size_t kTrimAfter = std::size_t{2} << 20;
    freedSinceTrim += freed;
    if (freedSinceTrim < kTrimAfter) return;
    freedSinceTrim = 0;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Needs the device's context to be current. Zero names, as for parts never made, are ignored by
// GL.
void GraphicsDevice::Impl::FreeAll() {
    // A borrowed id belongs to the fallback's own entry, so it must not be deleted here a second
    // time.
    for (auto& [name, p] : programs)
        if (p.owned) glDeleteProgram(p.id);
    programs.clear();
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    textures.clear();
    for (auto& [key, t] : targets) FreeTarget(t);
    targets.clear();
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    FreeTarget(screen);
    glDeleteTextures(4, defaults);
}

// [SECTION] Targets

bool GraphicsDevice::BindScreen(int width, int height) {
    // The screen is an offscreen target that PresentScreen later copies to a window. It is made at
    // the first bind and again whenever the size changes, which loses the previous picture.
    if (!Ready()) return false;
    Impl& d = *impl_;
    if (d.screen.fbo && (d.screen.width != width || d.screen.height != height)) FreeTarget(d.screen);
    if (!d.screen.fbo) {
        // MakeTarget turns depth writes on behind the cache, so the next Apply has to set
        // everything.
        d.cache.state.reset();
        if (!MakeTarget(d.screen, width, height, "screen")) {
            // Clears away the partly made target, so fbo is 0 and the next call tries again.
            FreeTarget(d.screen);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.screen.fbo);
    glViewport(0, 0, width, height);
    d.boundWidth = width;
    d.boundHeight = height;
    return true;
}

// Finds or makes the GPU side of a render texture; null if it cannot be made. The texture must not
// be null and the context must be current.
GpuTarget* GraphicsDevice::Impl::TargetFor(const std::shared_ptr<const RenderTexture>& texture) {
    auto it = targets.find(texture.get());
    // An expired owner means a new texture sits at a dead one's address. A changed size needs new
    // storage. Either way the old target goes.
    if (it != targets.end() && (it->second.owner.expired() || it->second.width != texture->width() ||
                                it->second.height != texture->height())) {
        FreeTarget(it->second);
        targets.erase(it);
        it = targets.end();
    }
    if (it == targets.end()) {
        GpuTarget target;
        target.owner = texture;
        // Made on first use, possibly in the middle of drawing into another target: put that one back.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        const bool made = MakeTarget(target, texture->width(), texture->height(), texture->name());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        // A width of 0 means the device has bound no target yet, so there is no viewport to put
        // back.
        if (boundWidth > 0) glViewport(0, 0, boundWidth, boundHeight);
        cache.state.reset();
        if (!made) {
            FreeTarget(target);
            return nullptr;
        }
        // The pointer returned stays good when the map grows, since unordered_map does not move
        // its elements; it ends when the entry is erased.
        it = targets.emplace(texture.get(), target).first;
    }
    return &it->second;
}

// A null target is turned away before Ready, so it does not open the context.
bool GraphicsDevice::BindTarget(const std::shared_ptr<const RenderTexture>& target) {
    if (!target || !Ready()) return false;
    GpuTarget* gpu = impl_->TargetFor(target);
    if (!gpu) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
    glViewport(0, 0, gpu->width, gpu->height);
    impl_->boundWidth = gpu->width;
    impl_->boundHeight = gpu->height;
    return true;
}

// Clears the chosen buffers of the bound framebuffer. Depth goes to 1, the far end, so the
// less-or-equal test accepts whatever is drawn first.
void GraphicsDevice::Clear(bool color, bool depth, const Color& background) {
    if (!Ready() || (!color && !depth)) return;
    GLbitfield mask = 0;
    if (color) {
        // glClear respects the colour mask, so all four channels are switched on first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(background.r, background.g, background.b, background.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.f);
        mask |= GL_DEPTH_BUFFER_BIT;
        impl_->cache.state.reset();  // depth writes may have been off
    }
    glClear(mask);
}

// [SECTION] Resources

const Program& GraphicsDevice::Impl::ProgramFor(const ShaderInfo& info, const ShaderInfo& fallback) {
    // Programs are cached by shader name and stay good while the serial matches. A new serial
    // under the same name deletes the old program, if owned, and links the new source.
    auto it = programs.find(info.name());
    if (it != programs.end() && it->second.serial == info.serial()) return it->second;
    if (it != programs.end()) {
        if (it->second.owned) glDeleteProgram(it->second.id);
        programs.erase(it);
    }
    Program program;
    program.serial = info.serial();
    program.id = Link(info);
    if (program.id) {
        program.owned = true;
        program.uniforms = ReflectUniforms(program.id, info);
    } else if (&info != &fallback) {
        Debug::LogErrorf("Shader '{}': drawing with the fallback shader", info.name());
        // The recursion goes one level deep, since the fallback passed as its own fallback cannot
        // enter this branch. If it does not link either, the id stays 0 and Draw skips the item.
        const Program& substitute = ProgramFor(fallback, fallback);
        program.id = substitute.id;
        // Locations belong to a program, so a borrowed id needs the uniform list reflected from
        // the fallback, not one from the failed shader.
        program.uniforms = substitute.uniforms;
    }
    // Reflection put another program in use, and a deleted program's id may be handed out again.
    // With 0 here Draw cannot mistake the cached id for the right one.
    cache.program = 0;
    return programs.insert_or_assign(info.name(), std::move(program)).first->second;
}

// Returns the GL name to sample, uploading the pixels when the version has changed. 0 means there
// is nothing to sample and SetUniforms takes a default. An upload binds the texture to the active
// unit.
GLuint GraphicsDevice::Impl::TextureId(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return 0;
    // A render texture is sampled straight from its colour attachment, with no pixels going
    // through the CPU.
    if (const auto target = std::dynamic_pointer_cast<const RenderTexture>(texture)) {
        const GpuTarget* gpu = TargetFor(target);
        return gpu ? gpu->color : 0;
    }
    if (texture->width() <= 0 || texture->height() <= 0) return 0;
    auto it = textures.find(texture.get());
    // This address now belongs to another texture than the one uploaded, so the old copy must not
    // pass for it, even if the version numbers agree.
    if (it != textures.end() && it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
        it = textures.end();
    }
    if (it != textures.end() && it->second.version == texture->version()) {
        // A current copy only gets its use marks renewed; CollectGarbage reads them to choose what
        // to drop.
        it->second.lastFrame = frame;
        it->second.lastUse = ++uses;
        return it->second.id;
    }
    if (it == textures.end()) {
        // Its size and format are still 0, so the first upload cannot match and allocates storage.
        GpuTexture gpu;
        gpu.owner = texture;
        glGenTextures(1, &gpu.id);
        it = textures.emplace(texture.get(), gpu).first;
    }
    GpuTexture& gpu = it->second;
    gpu.version = texture->version();
    gpu.reloadable = texture->reloadable();
    gpu.lastFrame = frame;
    gpu.lastUse = ++uses;
    const std::vector<std::uint8_t>& rgba = texture->pixels();
    const UploadLayout layout = !webgl ? LayoutOf(rgba) : UploadLayout{};
    const std::vector<std::uint8_t> single =
        layout.channel < 0 ? std::vector<std::uint8_t>() : Channel(rgba, layout.channel);
    const std::uint8_t* data = layout.channel < 0 ? rgba.data() : single.data();
    const std::size_t base = static_cast<std::size_t>(texture->width()) *
                             static_cast<std::size_t>(texture->height()) * layout.bytesPerTexel();
    // The smaller levels add about a third. A 256x256 RGBA picture takes 262,144 bytes, and
    // 349,525 with mipmaps.
    gpu.bytes = texture->mipmaps() ? base + base / 3 : base;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // One-byte rows need not be a multiple of four long: with GL's default alignment of 4, a row 5
    // texels wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Changed pixels of the same size and format go into the storage there is (an atlas page taking new
    // glyphs), so the driver neither frees nor allocates.
    if (gpu.width == texture->width() && gpu.height == texture->height() &&
        gpu.internalFormat == layout.internalFormat) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), layout.format,
                        GL_UNSIGNED_BYTE, data);
    } else {
        // Taken for a first upload, a new size or a new layout, as when an all-white picture gains
        // a coloured texel and goes from GL_R8 to GL_RGBA8.
        glTexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, texture->width(), texture->height(), 0,
                     layout.format, GL_UNSIGNED_BYTE, data);
        gpu.width = texture->width();
        gpu.height = texture->height();
        gpu.internalFormat = layout.internalFormat;
    }
    if (!webgl) {
        // Set with every upload, since the same storage can change meaning: white with alpha and
        // opaque grey both use GL_R8 but read it differently.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, layout.swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, layout.swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, layout.swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, layout.swizzle[3]);
    }
    // Built from the base level, so this has to follow the upload and be repeated whenever the
    // pixels change.
    if (texture->mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(*texture, texture->mipmaps());
    // The GPU holds the picture now; a reloadable texture decodes again should it be needed.
    texture->ReleasePixels();
    return gpu.id;
}

// Returns the mesh's buffers, refilled when its version has changed. The vertex array and its
// layout are set up once per entry; later versions only replace the data.
GpuMesh* GraphicsDevice::Impl::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    if (it != meshes.end() && it->second.owner.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
        it = meshes.end();
    }
    if (it != meshes.end() && it->second.version == mesh->version()) return &it->second;
    if (it == meshes.end()) {
        GpuMesh gpu;
        gpu.owner = mesh;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        // The vertex array records the attribute pointers, the vertex buffer each one reads and
        // the index buffer binding, so it must be bound before any of them is set.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        // 12 floats of 4 bytes make 48 bytes from one vertex to the next.
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        std::size_t offset = 0;
        // The attributes start at floats 0, 3, 6 and 8, which is bytes 0, 12, 24 and 32.
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[a]);
        }
        it = meshes.emplace(mesh.get(), gpu).first;
    }
    GpuMesh& gpu = it->second;
    gpu.version = mesh->version();
    const std::size_t n = mesh->vertexCount();
    std::vector<float> vertices;
    vertices.reserve(n * kFloatsPerVertex);
    // Normals, UVs and colours are read at each vertex's index, so they must be at least as long
    // as the vertices.
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = mesh->vertices()[i];
        const glm::vec3& nrm = mesh->normals()[i];
        const glm::vec2& t = mesh->uv()[i];
        const glm::vec4& c = mesh->colors()[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh->indexCount());
    gpu.submeshes.clear();
    for (int s = 0; s < mesh->submeshCount(); ++s) {
        const auto& part = mesh->GetIndices(s);
        // Ranges follow each other in one buffer: parts of 6 and 3 indices become (0, 6) and (6,
        // 3). The indices themselves stay as they are, because all parts share the vertices.
        gpu.submeshes.emplace_back(indices.size(), part.size());
        indices.insert(indices.end(), part.begin(), part.end());
    }
    // The index buffer binding belongs to the vertex array, so binding the array also selects the
    // buffer for the index upload. The vertex buffer binding does not, hence the explicit bind
    // below.
    glBindVertexArray(gpu.vao);
    cache.vao = gpu.vao;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    gpu.bytes = vertices.size() * sizeof(float) + indices.size() * sizeof(std::uint32_t);
    return &gpu;
}

// [SECTION] Drawing

void GraphicsDevice::Impl::Apply(const RenderState& s, bool mirrored) {
    // Compares each part with the cached state and calls GL where it differs or is unknown. It
    // assumes that whoever changes this state elsewhere resets the cache.
    if (!cache.state || cache.state->blend != s.blend) {
        if (s.blend == BlendMode::Off) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            switch (s.blend) {
                case BlendMode::Alpha:
                    // Alpha has its own factors so that coverage adds up in the target: 0.5 over
                    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Premultiplied:
                    // The colour has already been multiplied by its alpha, so it is added whole.
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    break;
                case BlendMode::Additive:
                    // Light is added to the colour while the target's alpha stays as it was.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                    break;
                case BlendMode::Off:
                    break;
            }
        }
    }
    if (!cache.state || cache.state->zTest != s.zTest) {
        // The depth test stays enabled even when zTest is off, because GL writes no depth while it
        // is disabled. GL_ALWAYS lets everything pass and still leaves zWrite in charge of
        // writing.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(s.zTest ? GL_LEQUAL : GL_ALWAYS);
    }
    if (!cache.state || cache.state->zWrite != s.zWrite) glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (!cache.state || cache.state->cull != s.cull) {
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
        }
    }
    // A mirroring transform (negative scale) turns the winding round.
    if (!cache.mirrored || *cache.mirrored != mirrored) glFrontFace(mirrored ? GL_CW : GL_CCW);
    cache.state = s;
    cache.mirrored = mirrored;
}

// Sets the uniforms of the program in use, so Draw calls it after glUseProgram. Each uniform takes
// the first source that fits: a built-in, a texture, a texture's scale and offset, then the
// material's number or the shader's default.
void GraphicsDevice::Impl::SetUniforms(const Program& program, const DrawItem& item,
                                       const FrameUniforms& frame) {
    // Stands in for a missing material, so the lookups below need no null test.
    static const std::map<std::string, Material::Value, std::less<>> kNoProperties;
    const auto& properties = item.material ? item.material->properties() : kNoProperties;
    const auto find = [&](std::string_view name) -> const Material::Value* {
        const auto it = properties.find(name);
        return it == properties.end() ? nullptr : &it->second;
    };
    // Null both when the material lacks the property and when it holds something other than a
    // texture.
    const auto slotOf = [&](std::string_view name) -> const TextureSlot* {
        const Material::Value* v = find(name);
        return v ? std::get_if<TextureSlot>(v) : nullptr;
    };
    for (const Uniform& u : program.uniforms) {
        // The built-in cases continue the outer loop, so a material property of the same name
        // cannot override them. Only None goes on to the code below the switch.
        switch (u.builtin) {
            case Builtin::None:
                break;
            case Builtin::ObjectToWorld:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(item.objectToWorld));
                continue;
            case Builtin::WorldToObject:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(glm::inverse(item.objectToWorld)));
                continue;
            case Builtin::MatrixVP: {
                // The camera matrix applies first and the projection second, so it stands on the
                // right.
                const glm::mat4 vp = frame.projection * frame.worldToCamera;
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(vp));
                continue;
            }
            case Builtin::MatrixV:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(frame.worldToCamera));
                continue;
            case Builtin::MatrixP:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(frame.projection));
                continue;
            case Builtin::NormalMatrix: {
                // The inverse transpose keeps normals at right angles to their surface under
                // uneven scale. A scale of (2, 1, 1) gives (0.5, 1, 1); the shader still has to
                // normalise the result.
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.objectToWorld)));
                glUniformMatrix3fv(u.location, 1, GL_FALSE, glm::value_ptr(normal));
                continue;
            }
            case Builtin::Tint:
                glUniform4fv(u.location, 1, glm::value_ptr(item.tint));
                continue;
            case Builtin::UVRect:
                glUniform4fv(u.location, 1, glm::value_ptr(item.uvRect));
                continue;
            case Builtin::Time:
                glUniform1f(u.location, frame.time);
                continue;
            case Builtin::CameraPosition:
                glUniform3fv(u.location, 1, glm::value_ptr(frame.cameraPosition));
                continue;
            case Builtin::LightDirection:
                glUniform3fv(u.location, 1, glm::value_ptr(frame.lightDirection));
                continue;
            case Builtin::LightColor: {
                const glm::vec4 c = frame.lightColor.vec4();
                glUniform4fv(u.location, 1, glm::value_ptr(c));
                continue;
            }
        }
        if (u.unit >= 0) {
            std::shared_ptr<const Texture> texture;
            // The item's own texture wins over the material's, but for the main texture's name
            // only.
            if (item.mainTexture && u.name == Material::kMainTexture)
                texture = item.mainTexture;
            else if (const TextureSlot* slot = slotOf(u.name))
                texture = slot->texture;
            // The unit first: an upload binds the texture to the active unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            GLuint id = TextureId(texture);
            // A missing, empty or failed texture takes the shader's default, so the unit does not
            // keep a texture bound by an earlier draw.
            if (!id) id = defaults[static_cast<int>(u.defaultTexture)];
            glBindTexture(GL_TEXTURE_2D, id);
            continue;
        }
        if (!u.stOf.empty()) {
            if (const TextureSlot* slot = slotOf(u.stOf)) {
                glUniform4f(u.location, slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y);
                continue;
            }
            // With neither a slot nor a shader default, scale 1 and offset 0 leave the UVs
            // unchanged. With a default, the general path below reads it as four numbers.
            if (u.fallback.empty()) {
                glUniform4f(u.location, 1.f, 1.f, 0.f, 0.f);
                continue;
            }
        }
        const Material::Value* value = find(u.name);
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, Numbers<1>(value, u.fallback)[0]);
                break;
            case GL_FLOAT_VEC2:
                glUniform2fv(u.location, 1, Numbers<2>(value, u.fallback).data());
                break;
            case GL_FLOAT_VEC3:
                glUniform3fv(u.location, 1, Numbers<3>(value, u.fallback).data());
                break;
            case GL_FLOAT_VEC4:
                glUniform4fv(u.location, 1, Numbers<4>(value, u.fallback).data());
                break;
            case GL_INT:
            case GL_BOOL:
                // Numbers yields floats, so the value is rounded, not cut off: 2.9999 becomes 3.
                glUniform1i(u.location, static_cast<GLint>(std::lround(Numbers<1>(value, u.fallback)[0])));
                break;
            // Numbers makes no matrices, so one that is not a built-in gets the identity, whatever
            // the material holds.
            case GL_FLOAT_MAT4: {
                const glm::mat4 identity(1.f);
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(identity));
                break;
            }
            default:
                break;
        }
    }
}

// Draws one submesh into the bound framebuffer. Items with no mesh, no vertices, no usable program
// or no indices are skipped and not counted as draw calls.
void GraphicsDevice::Draw(const DrawItem& item, const FrameUniforms& frame, const ShaderInfo& fallback) {
    if (!item.mesh || item.mesh->vertexCount() == 0 || !Ready()) return;
    Impl& d = *impl_;
    const ShaderInfo& info = item.shader ? *item.shader : fallback;
    const Program& program = d.ProgramFor(info, fallback);
    if (!program.id) return;
    GpuMesh* mesh = d.MeshFor(item.mesh);
    if (!mesh || mesh->submeshes.empty()) return;
    // A submesh out of range is clamped: of two parts, 5 picks part 1 and -1 picks part 0. The
    // empty check above keeps the upper bound from being -1.
    const auto part = mesh->submeshes[static_cast<std::size_t>(
        std::clamp(item.submesh, 0, static_cast<int>(mesh->submeshes.size()) - 1))];
    if (part.second == 0) return;

    if (d.cache.program != program.id) {
        glUseProgram(program.id);
        d.cache.program = program.id;
    }
    // Comes before Apply, because looking up a texture may create a render target, which turns
    // depth writes on and resets the cached state. Apply then sets what this draw needs.
    d.SetUniforms(program, item, frame);
    // A negative determinant means the transform mirrors. A scale of (-1, 1, 1) does; (-1, -1, 1)
    // is only a half turn and does not.
    d.Apply(item.state, glm::determinant(glm::mat3(item.objectToWorld)) < 0.f);
    if (d.cache.vao != mesh->vao) {
        glBindVertexArray(mesh->vao);
        d.cache.vao = mesh->vao;
    }
    // The last argument is a byte offset into the bound index buffer: a part that starts at index
    // 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.second), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(part.first * sizeof(std::uint32_t)));
    ++d.stats.drawCalls;
}

// [SECTION] Readback, presenting and errors

std::shared_ptr<Texture> GraphicsDevice::ReadScreen() {
    // Null before the first BindScreen has made the screen. The screen's framebuffer stays bound
    // afterwards.
    if (!Ready() || !impl_->screen.fbo) return nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->screen.fbo);
    return ReadBound(impl_->screen.width, impl_->screen.height, "Screen");
}

// The target is made here if it does not exist yet, so one that was never drawn into reads back as
// transparent black.
std::shared_ptr<Texture> GraphicsDevice::ReadTarget(const std::shared_ptr<const RenderTexture>& target) {
    if (!target || !Ready()) return nullptr;
    const GpuTarget* gpu = impl_->TargetFor(target);
    if (!gpu) return nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
    return ReadBound(gpu->width, gpu->height, target->name());
}

// Copies the screen target into a window's framebuffer. The viewport holds x, y, width and height;
// the window around it stays black. False if nothing has been drawn to present.
bool GraphicsDevice::PresentScreen(int windowWidth, int windowHeight, unsigned framebuffer,
                                   const glm::ivec4& viewport) {
    if (!Ready() || !impl_->screen.fbo) return false;
    const GpuTarget& s = impl_->screen;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, windowWidth, windowHeight);
    // The clear must reach all channels so that the bars around the picture come out opaque black.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    // At equal size nearest filtering copies texel for texel. A 1280x720 screen in a 1920x1080
    // viewport is enlarged 1.5 times and smoothed.
    const bool sameSize = viewport.z == s.width && viewport.w == s.height;
    glBlitFramebuffer(0, 0, s.width, s.height, viewport.x, viewport.y, viewport.x + viewport.z,
                      viewport.y + viewport.w, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    // Binds the window's framebuffer for reading too, so the screen target does not stay bound as
    // the source.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void GraphicsDevice::setErrorChecks(bool on) {
    impl_->errorChecks = on;
}
bool GraphicsDevice::errorChecks() const {
    return impl_->errorChecks;
}

// Does not go through Ready, so asking for errors never opens a context. GL hands out one recorded
// error per call, hence the loop; the number found is returned and added to the running total.
int GraphicsDevice::CheckErrors(std::string_view where) {
    if (!impl_->context || impl_->unavailable || !impl_->context->MakeCurrent()) return 0;
    int found = 0;
    // Bounded: a lost context can report errors forever.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && found < 64; e = glGetError()) {
        ++found;
        Debug::LogErrorf("Graphics: GL error 0x{:04x} ({}) {}", e, ErrorName(e), where);
    }
    impl_->errors += found;
    return found;
}

int GraphicsDevice::errorCount() const {
    return impl_->errors;
}

// Waits until GL has carried out all earlier commands; does nothing while no context is open.
void GraphicsDevice::Finish() {
    if (impl_->context && !impl_->unavailable && impl_->context->MakeCurrent()) glFinish();
}

// Meant for the end of a frame: drops GPU copies whose owners have died, trims reloadable textures
// to the budget and advances the frame count. It does not make the context current itself, so that
// must already be so.
void GraphicsDevice::CollectGarbage() {
    Impl& d = *impl_;
    if (!d.context || d.unavailable) return;
    // A software rasterizer bins a frame's draws and rasterizes them behind the caller, the bins holding
    // megabytes for a full-HD screen; frames queued behind each other would each keep theirs. The frame
    // is finished here, where presenting it would wait for it anyway. The browser's GPU process keeps its own
    // queue: there a finish would only stall the page.
    if (!d.webgl) glFinish();
    std::size_t reloadableBytes = 0, freed = 0;
    std::vector<std::pair<std::uint64_t, const Texture*>> idle;  // reloadable, not drawn this frame
    for (auto it = d.textures.begin(); it != d.textures.end();) {
        if (it->second.owner.expired()) {
            freed += it->second.bytes;
            glDeleteTextures(1, &it->second.id);
            it = d.textures.erase(it);
            continue;
        }
        if (it->second.reloadable) {
            reloadableBytes += it->second.bytes;
            // Textures bound in this frame are not candidates, since the next frame would probably
            // decode them again. The total can therefore stay above the budget.
            if (it->second.lastFrame != d.frame) idle.emplace_back(it->second.lastUse, it->first);
        }
        ++it;
    }
    if (reloadableBytes > GraphicsDevice::kReloadableTextureBudget) {
        // Pairs sort by their first member, the use count, so the longest unused go first: uses 7,
        // 3 and 5 are dropped as 3, 5, 7 until the budget is met.
        std::sort(idle.begin(), idle.end());
        for (const auto& [use, key] : idle) {
            if (reloadableBytes <= GraphicsDevice::kReloadableTextureBudget) break;
            // The key was collected from this same map and occurs once, so the lookup finds it.
            const auto it = d.textures.find(key);
            reloadableBytes -= it->second.bytes;
            freed += it->second.bytes;
            glDeleteTextures(1, &it->second.id);
            d.textures.erase(it);
        }
    }
    // Advanced only after the comparison with lastFrame above; any earlier and every reloadable
    // texture would look idle.
    ++d.frame;
    for (auto it = d.targets.begin(); it != d.targets.end();) {
        // A dead 1920x1080 target counts as 16,588,800 bytes, enough by itself to pass the trim
        // threshold.
        if (it->second.owner.expired()) {
            // Colour and depth, four bytes a texel each.
            freed +=
                static_cast<std::size_t>(it->second.width) * static_cast<std::size_t>(it->second.height) * 8;
            FreeTarget(it->second);
            it = d.targets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = d.meshes.begin(); it != d.meshes.end();) {
        if (it->second.owner.expired()) {
            freed += it->second.bytes;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // GL may give the freed name to a new vertex array, which a draw would then take for
            // already bound.
            if (d.cache.vao == it->second.vao) d.cache.vao = 0;
            it = d.meshes.erase(it);
        } else {
            ++it;
        }
    }
    // Called once with the sum for the whole pass, after all deletions, so one trim can cover
    // them.
    d.ReturnFreedMemory(freed);
}

// Draw calls are counted as they happen; the rest is worked out from the caches on each call,
// which walks all textures.
GraphicsDevice::Stats GraphicsDevice::stats() const {
    Stats s = impl_->stats;
    s.meshes = static_cast<int>(impl_->meshes.size());
    s.textures = static_cast<int>(impl_->textures.size());
    for (const auto& [key, t] : impl_->textures) {
        s.textureBytes += t.bytes;
        if (t.reloadable) s.reloadableTextureBytes += t.bytes;
    }
    s.targets = static_cast<int>(impl_->targets.size());
    s.programs = static_cast<int>(impl_->programs.size());
    return s;
}

void GraphicsDevice::ResetStats() {
    // The other figures are derived in stats(), so the draw calls are all there is to reset.
    impl_->stats.drawCalls = 0;
}

// Lists the texture copies whose owners are alive, largest first. Render targets are kept in
// another map and do not appear.
std::vector<GraphicsDevice::TextureCopy> GraphicsDevice::TextureCopies() const {
    std::vector<TextureCopy> copies;
    for (const auto& [key, t] : impl_->textures) {
        // The lock keeps the texture alive while its details are read; copies of dead textures
        // wait for CollectGarbage.
        const std::shared_ptr<const Texture> texture = t.owner.lock();
        if (!texture) continue;
        copies.push_back({texture->path(), texture->width(), texture->height(), t.bytes, t.reloadable,
                          texture->pixelsResident()});
    }
    std::sort(copies.begin(), copies.end(),
              [](const TextureCopy& a, const TextureCopy& b) { return a.bytes > b.bytes; });
    return copies;
}

}  // namespace easel
