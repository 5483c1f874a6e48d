#pragma once
// The OpenGL ES 3.0 API, for the renderer's own .cpp files only: nothing outside engine/render/gl and the
// device includes GL headers, so the web build swaps the context and keeps the rest.
#include <GLES3/gl3.h>
