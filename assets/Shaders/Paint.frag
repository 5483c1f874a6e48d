#version 300 es
// Paint is revealed along texture v: a fragment is painted where v <= Upper.
//   IsMask 0 (paint areas): painted fragments show PaintColor, the rest is left undrawn; with CutOut 1 only
//            inside the shape of MaskTexture (opaque white texels; alpha 0 cuts away).
//   IsMask 1 (tape):        paper-like beige, PaintColor where painted, and open (undrawn) over the shape.
// NormalPower, UseSecondaryNormal, Metallic and Smoothness shade it softly under the one directional light:
// a woven fabric bump (and a finer paper grain as the secondary normal).
// @cull off
// @default PaintColor 1 1 1 1
// @default Upper 0
// @default NormalPower 1 1 1 0
// @default Smoothness 0.5
// @default MaskTexture white
precision highp float;

in vec2 v_UV;
in vec3 v_Normal;
in vec3 v_WorldPosition;

uniform vec4 PaintColor;
uniform sampler2D MaskTexture;
uniform vec4 MaskTexture_ST;
uniform float Upper;
uniform int IsMask;
uniform int CutOut;
uniform vec4 NormalPower;
uniform int UseSecondaryNormal;
uniform float Metallic;
uniform float Smoothness;

uniform vec3 easel_LightDirection;
uniform vec4 easel_LightColor;
uniform vec3 easel_CameraPosition;
uniform vec4 easel_Tint;

out vec4 fragColor;

const vec3 kTapeBeige = vec3(0.87, 0.80, 0.66);

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 s = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), s.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), s.x),
               s.y);
}

// Height of the surface relief: threads of a weave, and paper grain when asked.
float Relief(vec2 uv) {
    float weave = 0.5 + 0.25 * (sin(uv.x * 340.0) * sin(uv.y * 340.0 + 1.5) + sin(uv.y * 170.0));
    float height = weave * NormalPower.x * 0.004;
    if (UseSecondaryNormal == 1) height += ValueNoise(uv * 260.0) * NormalPower.y * 0.003;
    return height;
}

// Bump mapping without tangents: perturbs the normal by the relief's screen-space gradient.
vec3 Perturb(vec3 n, vec3 p, float h) {
    vec3 dpdx = dFdx(p);
    vec3 dpdy = dFdy(p);
    vec3 r1 = cross(dpdy, n);
    vec3 r2 = cross(n, dpdx);
    float det = dot(dpdx, r1);
    if (abs(det) < 1e-12) return n;
    vec3 gradient = sign(det) * (dFdx(h) * r1 + dFdy(h) * r2);
    return normalize(abs(det) * n - gradient);
}

vec3 Shade(vec3 albedo, vec3 n) {
    vec3 l = normalize(easel_LightDirection);
    vec3 v = normalize(easel_CameraPosition - v_WorldPosition);
    float diffuse = clamp(dot(n, l), 0.0, 1.0);
    // Soft: mostly ambient, so the colour the game sets is the colour the player sees.
    vec3 lit = albedo * mix(0.82, 1.0, diffuse) * easel_LightColor.rgb;
    float power = exp2(1.0 + clamp(Smoothness, 0.0, 1.0) * 9.0);
    float specular = pow(clamp(dot(n, normalize(l + v)), 0.0, 1.0), power) * clamp(Smoothness, 0.0, 1.0) * 0.12;
    vec3 specularColor = mix(vec3(1.0), albedo, clamp(Metallic, 0.0, 1.0));
    return lit * (1.0 - 0.3 * clamp(Metallic, 0.0, 1.0)) + specular * specularColor;
}

void main() {
    // Derivatives first, while every fragment of the quad still runs.
    vec3 n = Perturb(normalize(gl_FrontFacing ? v_Normal : -v_Normal), v_WorldPosition, Relief(v_UV));
    vec4 mask = texture(MaskTexture, v_UV * MaskTexture_ST.xy + MaskTexture_ST.zw);
    bool inShape = mask.a * (mask.r + mask.g + mask.b) / 3.0 >= 0.5;
    bool painted = v_UV.y <= Upper;

    if (IsMask == 1) {
        if (inShape) discard;
        float grain = ValueNoise(v_UV * 90.0) * 0.04 - 0.02;
        vec3 albedo = painted ? PaintColor.rgb : kTapeBeige + grain;
        fragColor = vec4(Shade(albedo, n), 1.0) * easel_Tint;
        return;
    }
    if (CutOut == 1 && !inShape) discard;
    if (!painted) discard;
    fragColor = vec4(Shade(PaintColor.rgb, n), PaintColor.a) * easel_Tint;
}
