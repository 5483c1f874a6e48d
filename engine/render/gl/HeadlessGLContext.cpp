/*
 * Opens an OpenGL ES 3.0 context that draws without any window or surface. Create takes the
 * process-wide display, picks a config if the driver needs one, creates the context, makes it
 * current and reads its description. A failed step logs a message and yields null, so callers can
 * carry on without drawing. The object owns its EGL context, while the display is shared and
 * outlives it.
 */
#include "engine/render/gl/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string_view>

#include "engine/core/Debug.h"
#include "engine/render/gl/GL.h"

namespace easel {
namespace {

// Compares whole space-separated names, because a plain substring search would also accept a name
// that is merely the start of a longer one. A null list, which EGL returns when a query fails,
// counts as having no extensions.
bool HasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    for (std::string_view rest(list); !rest.empty();) {
        const auto end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

// One surfaceless display for the whole process, opened on first use and never terminated: EGL hands the
// same display to every caller, so terminating it would break other contexts, and unloading the driver
// at run time strands its allocations (leak checkers report them).
EGLDisplay OpenDisplay() {
    // Asked without a display, EGL lists the client extensions, which must be known before a
    // platform display can be requested.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        Debug::LogWarning(
            "Graphics: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); drawing is off");
        return EGL_NO_DISPLAY;
    }
    // An extension function need not be exported by the EGL library, so its address is fetched at
    // run time.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        Debug::LogWarning("Graphics: eglGetPlatformDisplayEXT is missing; drawing is off");
        return EGL_NO_DISPLAY;
    }
    const EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);  // the default display
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Debug::LogWarningf(
            "Graphics: cannot open the EGL surfaceless display (error 0x{:04x}); drawing is off",
            eglGetError());
        return EGL_NO_DISPLAY;
    }
    return display;
}

EGLDisplay AcquireDisplay() {
    // A failed attempt is not retried: the warning is logged once per process.
    static const EGLDisplay display = OpenDisplay();
    return display;
}

}  // namespace

// Defined here so that the class header needs no EGL types. It frees nothing itself: destroying
// the context is up to HeadlessGLContext's destructor.
struct HeadlessGLContext::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::Create() {
    auto handles = std::make_unique<Handles>();
    handles->display = AcquireDisplay();
    if (handles->display == EGL_NO_DISPLAY) return nullptr;
    // The error is read before any further EGL call, since each call replaces it.
    const auto fail = [&](std::string_view what) {
        Debug::LogWarningf("Graphics: {} (EGL error 0x{:04x}); drawing is off", what, eglGetError());
        if (handles->context != EGL_NO_CONTEXT) eglDestroyContext(handles->display, handles->context);
        return nullptr;
    };
    // The bound API is per-thread state that eglCreateContext consults, so it must be set first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("cannot select OpenGL ES on EGL");

    // Without surfaces no config is needed; older drivers still want one that can render GLES 3.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    const char* extensions = eglQueryString(handles->display, EGL_EXTENSIONS);
    if (!HasExtension(extensions, "EGL_KHR_no_config_context") &&
        !HasExtension(extensions, "EGL_MESA_configless_context")) {
        // The surface type is set to 0 because EGL otherwise asks for window support, which would
        // filter out configs that have none.
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig can succeed with no matches, hence the separate count test.
        if (!eglChooseConfig(handles->display, wanted, &config, 1, &count) || count < 1)
            return fail("no EGL config renders OpenGL ES 3");
    }
    // MakeCurrent passes no draw or read surface, which is only allowed with this extension.
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return fail("EGL cannot make a context current without a surface");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    handles->context = eglCreateContext(handles->display, config, EGL_NO_CONTEXT, attributes);
    if (handles->context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL ES 3.0 context");

    // The constructor is private, so make_unique cannot call it. From here the object owns the
    // context, and the early return below destroys it through the destructor.
    std::unique_ptr<HeadlessGLContext> context(new HeadlessGLContext(std::move(handles)));
    // glGetString needs a current context, so this precedes the description. On success the new
    // context stays current on the calling thread.
    if (!context->MakeCurrent()) return nullptr;
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return s ? std::string(s) : std::string("?");
    };
    context->description_ = "EGL surfaceless: " + text(GL_RENDERER) + ", " + text(GL_VERSION);
    return context;
}

HeadlessGLContext::HeadlessGLContext(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

HeadlessGLContext::~HeadlessGLContext() {
    // EGL puts off destroying a context that is still current, so it is released first. This
    // covers the calling thread only.
    if (eglGetCurrentContext() == handles_->context)
        eglMakeCurrent(handles_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(handles_->display, handles_->context);
}

bool HeadlessGLContext::MakeCurrent() {
    // Currentness is per thread. Returning early also avoids the flush that eglMakeCurrent
    // implies.
    if (eglGetCurrentContext() == handles_->context) return true;
    if (eglMakeCurrent(handles_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, handles_->context)) return true;
    Debug::LogErrorf("Graphics: cannot make the EGL context current (error 0x{:04x})", eglGetError());
    return false;
}

}  // namespace easel
