#version 300 es
// A faded picture, such as the refill offer's ghost of a mask shape: MainTexture × _Color, its alpha
// scaled by "Alpha" (0 invisible, 1 as the texture is). Blended over whatever lies beneath.
// @queue transparent
// @blend alpha
// @zwrite off
// @cull off
// @default _Color 1 1 1 1
// @default MainTexture white
// @default Alpha 1
precision mediump float;

in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D MainTexture;
uniform vec4 MainTexture_ST;
uniform vec4 _Color;
uniform float Alpha;
uniform vec4 easel_Tint;
out vec4 fragColor;

void main() {
    vec4 texel = texture(MainTexture, v_UV * MainTexture_ST.xy + MainTexture_ST.zw) * _Color * easel_Tint * v_Color;
    fragColor = vec4(texel.rgb, texel.a * clamp(Alpha, 0.0, 1.0));
}
