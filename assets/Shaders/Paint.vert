#version 300 es
// The paint family: paint areas, tape and the example picture.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;

uniform mat4 easel_ObjectToWorld;
uniform mat4 easel_MatrixVP;
uniform mat3 easel_NormalMatrix;
uniform vec4 easel_UVRect;
uniform vec3 easel_LightDirection;
uniform float Smoothness;

out vec2 v_UV;
out vec3 v_Normal;
out vec3 v_WorldPosition;
out vec4 v_Color;
out vec3 v_Tangent;
out vec3 v_Bitangent;
flat out vec3 v_Light;
flat out float v_SpecularPower;

void main() {
    vec4 world = easel_ObjectToWorld * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    vec3 n = normalize(easel_NormalMatrix * a_Normal);
    v_Normal = n;
    v_UV = easel_UVRect.xy + a_UV * easel_UVRect.zw;
    v_Color = a_Color;
    // Meshes run u along their local x: the tangent frame of the relief, made orthonormal once per vertex
    // rather than per fragment (zero where u runs along the normal: no relief there).
    vec3 t = mat3(easel_ObjectToWorld) * vec3(1.0, 0.0, 0.0);
    t -= n * dot(n, t);
    float t2 = dot(t, t);
    t = t2 < 1e-12 ? vec3(0.0) : t * inversesqrt(t2);
    v_Tangent = t;
    v_Bitangent = cross(n, t);
    // Uniform-only terms of the lighting, paid per vertex instead of per fragment.
    v_Light = normalize(easel_LightDirection);
    v_SpecularPower = exp2(1.0 + clamp(Smoothness, 0.0, 1.0) * 9.0);
    gl_Position = easel_MatrixVP * world;
}
