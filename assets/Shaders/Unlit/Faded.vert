#version 300 es
// A faded picture: MainTexture (with its offset and scale) times _Color, its alpha scaled by "Alpha".
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 easel_ObjectToWorld;
uniform mat4 easel_MatrixVP;
uniform mat3 easel_NormalMatrix;
uniform vec4 easel_UVRect;

out vec2 v_UV;
out vec3 v_Normal;
out vec3 v_WorldPosition;
out vec4 v_Color;

void main() {
    vec4 world = easel_ObjectToWorld * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = normalize(easel_NormalMatrix * a_Normal);
    v_UV = easel_UVRect.xy + a_UV * easel_UVRect.zw;
    v_Color = a_Color;
    gl_Position = easel_MatrixVP * world;
}
