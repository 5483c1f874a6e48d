#version 300 es
// @queue transparent
// @blend alpha
// @zwrite off
// @ztest off
// @cull off
// @default _MainTex white
precision mediump float;

in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() { fragColor = texture(_MainTex, v_UV) * easel_Tint * v_Color; }
