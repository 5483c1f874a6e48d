#version 300 es
// Particles that add light (sparks, glows): _MainTex times _Color and the particle colour, weighted by alpha.
// "_Round" 1 cuts each quad to a soft disc.
// @queue transparent
// @blend additive
// @zwrite off
// @cull off
// @default _Color 1 1 1 1
// @default _Round 0
// @default _MainTex white
precision mediump float;

in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Round;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() {
    vec4 c = texture(_MainTex, v_UV) * _Color * easel_Tint * v_Color;
    if (_Round > 0.5) c.a *= 1.0 - smoothstep(0.4, 0.5, length(v_UV - vec2(0.5)));
    fragColor = c;
}
