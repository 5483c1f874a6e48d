#pragma once
// HeadlessGLContext: an OpenGL ES 3.0 context on EGL's surfaceless platform (Mesa; llvmpipe when there is
// no GPU), with no window and no pbuffer: everything is drawn into framebuffer objects.
#include <memory>
#include <string>

#include "engine/render/GLContext.h"

namespace easel {

class HeadlessGLContext final : public GLContext {
public:
    // Null, with a warning logged, when EGL, the surfaceless platform or a GLES 3 context is unavailable.
    static std::unique_ptr<HeadlessGLContext> Create();
    ~HeadlessGLContext() override;
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool MakeCurrent() override;
    std::string description() const override { return description_; }

private:
    struct Handles;
    explicit HeadlessGLContext(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles_;
    std::string description_;
};

}  // namespace easel
