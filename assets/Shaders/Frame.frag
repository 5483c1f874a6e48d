#version 300 es
// A grid of _GridCount cells scrolling by UVSpeed (uv per second), in _Color over _MainTex. "Alpha" fades
// it: 0 and above fully shown, -1 hidden.
// @queue transparent
// @blend alpha
// @zwrite off
// @cull off
// @default _Color 1 1 1 1
// @default _MainTex white
// @default Alpha 0
// @default UVSpeed 0 0.1 0 0
// @default _GridCount 10
// @default _LineWidth 0.08
// @default _Fill 0.2
precision highp float;

in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float Alpha;
uniform vec4 UVSpeed;
uniform float _GridCount;
uniform float _LineWidth;
uniform float _Fill;
uniform float easel_Time;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() {
    vec2 uv = v_UV * _MainTex_ST.xy + _MainTex_ST.zw + UVSpeed.xy * easel_Time;
    vec2 cell = fract(uv * _GridCount);
    vec2 distanceToLine = min(cell, 1.0 - cell);
    float line = step(min(distanceToLine.x, distanceToLine.y), _LineWidth * 0.5);
    vec4 color = texture(_MainTex, uv) * _Color * easel_Tint;
    float visible = clamp(1.0 + Alpha, 0.0, 1.0);
    fragColor = vec4(color.rgb, color.a * max(line, _Fill) * visible);
}
