#version 300 es
// @queue transparent
// @blend alpha
// @zwrite off
// @ztest off
// @cull off
// @default _MainTex clear
precision mediump float;

// The atlas holds glyph coverage in alpha; the colour is the text's.
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() {
    vec4 c = easel_Tint * v_Color;
    fragColor = vec4(c.rgb, c.a * texture(_MainTex, v_UV).a);
}
