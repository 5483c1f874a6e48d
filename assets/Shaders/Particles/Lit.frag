#version 300 es
// Mesh particles with a soft light (confetti, chips): the particle colour shaded by the scene light on both
// faces, so flipping pieces glint.
// @queue transparent
// @blend alpha
// @zwrite off
// @cull off
// @default _Color 1 1 1 1
// @default _Ambient 0.55
// @default _MainTex white
precision mediump float;

in vec2 v_UV;
in vec3 v_Normal;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Ambient;
uniform vec4 easel_Tint;
uniform vec3 easel_LightDirection;
uniform vec4 easel_LightColor;
out vec4 fragColor;

void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * easel_Tint * v_Color;
    float diffuse = abs(dot(normalize(v_Normal), easel_LightDirection));
    fragColor = vec4(c.rgb * (_Ambient + (1.0 - _Ambient) * diffuse) * easel_LightColor.rgb, c.a);
}
