#version 300 es
// @default _Color 1 1 1 1
// @default _MainTex white
precision mediump float;

in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() {
    vec4 texel = texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw);
    fragColor = texel * _Color * easel_Tint * v_Color;
}
