#version 300 es
// @default _Color 1 1 1 1
precision mediump float;

in vec4 v_Color;
uniform vec4 _Color;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() { fragColor = _Color * easel_Tint * v_Color; }
