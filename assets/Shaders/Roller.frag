#version 300 es
// The roller body: _BaseMap (its offset scrolls as the roller turns) × the main colour _Color, lit by the
// directional light, plus _EmissionColor.
// @default _Color 1 1 1 1
// @default _BaseMap white
// @default _EmissionColor 0 0 0 0
precision mediump float;

in vec2 v_UV;
in vec3 v_Normal;
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec3 easel_LightDirection;
uniform vec4 easel_LightColor;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() {
    vec4 base = texture(_BaseMap, v_UV * _BaseMap_ST.xy + _BaseMap_ST.zw) * _Color * easel_Tint;
    vec3 n = normalize(gl_FrontFacing ? v_Normal : -v_Normal);
    float diffuse = clamp(dot(n, normalize(easel_LightDirection)), 0.0, 1.0);
    fragColor = vec4(base.rgb * mix(0.55, 1.0, diffuse) * easel_LightColor.rgb + _EmissionColor.rgb, base.a);
}
