#version 300 es
// The normal look (_MainTex × _Color) blends into the boss look (_BossTex × _BossColor) as LerpT goes 0 → 1.
// Drawn before everything else and never hiding it.
// @queue 1000
// @zwrite off
// @cull off
// @default _Color 1 1 1 1
// @default _BossColor 1 1 1 1
// @default _MainTex white
// @default _BossTex white
// @default LerpT 0
precision mediump float;

in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _BossTex;
uniform vec4 _BossTex_ST;
uniform vec4 _Color;
uniform vec4 _BossColor;
uniform float LerpT;
uniform vec4 easel_Tint;
out vec4 fragColor;

vec4 NormalLook() { return texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * _Color; }
vec4 BossLook() { return texture(_BossTex, v_UV * _BossTex_ST.xy + _BossTex_ST.zw) * _BossColor; }

void main() {
    // Full screen every frame: outside a blend only one look is fetched.
    float t = clamp(LerpT, 0.0, 1.0);
    vec4 color = t <= 0.0 ? NormalLook() : t >= 1.0 ? BossLook() : mix(NormalLook(), BossLook(), t);
    fragColor = color * easel_Tint;
}
