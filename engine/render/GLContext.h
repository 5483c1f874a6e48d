#pragma once
// GLContext: an OpenGL ES 3.0 context the GraphicsDevice draws with. The headless build makes one on EGL
// without a surface; the desktop backend wraps its window's context; the web build a WebGL2 context.
#include <string>

namespace easel {

class GLContext {
public:
    virtual ~GLContext() = default;
    // Makes the context current on this thread; false (logged by the implementation) when it cannot.
    virtual bool MakeCurrent() = 0;
    // For log lines: what the context runs on ("EGL surfaceless: llvmpipe …").
    virtual std::string description() const = 0;
};

}  // namespace easel
