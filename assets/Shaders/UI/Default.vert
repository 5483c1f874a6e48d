#version 300 es
// UI: images and raw images in screen pixels, _MainTex over the draw's uv rect, tinted by the graphic's
// colour (with its control state and canvas-group alpha); alpha blended in draw order, no depth.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 easel_ObjectToWorld;
uniform mat4 easel_MatrixVP;
uniform vec4 easel_UVRect;

out vec2 v_UV;
out vec4 v_Color;

void main() {
    v_UV = easel_UVRect.xy + a_UV * easel_UVRect.zw;
    v_Color = a_Color;
    gl_Position = easel_MatrixVP * (easel_ObjectToWorld * vec4(a_Position, 1.0));
}
