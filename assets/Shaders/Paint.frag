#version 300 es
// Paint is revealed along texture v: a fragment is painted where v <= Upper.
//   IsMask 0 (paint areas): painted fragments show PaintColor, the rest is left undrawn; with CutOut 1 only
//            inside the shape of MaskTexture (opaque white texels; alpha 0 cuts away).
//   IsMask 1 (tape):        paper-like beige, PaintColor where painted, and open (undrawn) over the shape.
// NormalPower, UseSecondaryNormal, Metallic and Smoothness shade it softly under the one directional light:
// a woven fabric relief (and a finer paper grain as the secondary normal), with analytic slopes so that
// fragments can be discarded before any shading is paid for.
// Software rasterisers spend a frame's time on per-fragment arithmetic here: the waves are a polynomial
// sine, and the weave's four products come from two sines of sums. (Sampling tiling normal maps instead was
// measured slower: a filtered texture fetch costs more than these few multiplies.)
// @cull off
// @default PaintColor 1 1 1 1
// @default Upper 0
// @default NormalPower 1 1 1 0
// @default Smoothness 0.5
// @default MaskTexture white
precision highp float;

in vec2 v_UV;
in vec3 v_Normal;
in vec3 v_Tangent;
in vec3 v_Bitangent;
in vec3 v_WorldPosition;
flat in vec3 v_Light;
flat in float v_SpecularPower;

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

uniform vec4 easel_LightColor;
uniform vec3 easel_CameraPosition;
uniform vec4 easel_Tint;

out vec4 fragColor;

const vec3 kTapeBeige = vec3(0.87, 0.80, 0.66);
const float kWeave = 340.0;
const float kGrain = 260.0;
const float kQuarterTurn = 1.5707963;

// sin(x) for any x: a parabola per half period, refined once (off by at most 0.0011).
float Wave(float x) {
    float t = x * 0.15915494;
    t -= floor(t + 0.5);
    float y = 8.0 * t - 16.0 * t * abs(t);
    return y + 0.225 * (y * abs(y) - y);
}

// Slope (d/du, d/dv) of the surface relief, scaled to a gentle tilt.
vec2 ReliefSlope(vec2 uv) {
    vec2 w = uv * kWeave;
    // The weave (cos a sin b, sin a cos b) with b = w.y + 1.5, from sin(a + b) and sin(a - b).
    float sum = Wave(w.x + w.y + 1.5), difference = Wave(w.x - w.y - 1.5);
    vec2 slope = vec2(sum - difference, sum + difference) * (0.06 * NormalPower.x);
    if (UseSecondaryNormal == 1) {
        vec2 g = uv * kGrain;
        slope += vec2(Wave(g.x + g.y * 0.7 + kQuarterTurn), Wave(g.y - g.x * 0.6 + kQuarterTurn)) *
                 (0.06 * NormalPower.y);
    }
    return slope;
}

vec3 SurfaceNormal() {
    // Back faces (the tape turning over) flip the normal and the bitangent with it.
    float side = gl_FrontFacing ? 1.0 : -1.0;
    vec2 slope = ReliefSlope(v_UV);
    return normalize(side * v_Normal - v_Tangent * slope.x - v_Bitangent * (side * slope.y));
}

vec3 Shade(vec3 albedo) {
    vec3 n = SurfaceNormal();
    vec3 l = v_Light;
    vec3 v = normalize(easel_CameraPosition - v_WorldPosition);
    float diffuse = clamp(dot(n, l), 0.0, 1.0);
    // Soft: mostly ambient, so the colour the game sets is the colour the player sees.
    vec3 lit = albedo * mix(0.82, 1.0, diffuse) * easel_LightColor.rgb;
    float smooth_ = clamp(Smoothness, 0.0, 1.0);
    float metal = clamp(Metallic, 0.0, 1.0);
    // pow(n.h, power) as (1 - power (1 - n.h) / 8)^8: the same highlight within one 8-bit step, without the
    // logarithm and exponential per fragment.
    float highlight = max(1.0 - v_SpecularPower * 0.125 * (1.0 - dot(n, normalize(l + v))), 0.0);
    highlight *= highlight;
    highlight *= highlight;
    highlight *= highlight;
    float specular = highlight * smooth_ * 0.12;
    return lit * (1.0 - 0.3 * metal) + specular * mix(vec3(1.0), albedo, metal);
}

void main() {
    bool painted = v_UV.y <= Upper;
    if (IsMask == 0 && (!painted)) discard;
    bool needShape = IsMask == 1 || CutOut == 1;
    if (needShape) {
        vec4 mask = texture(MaskTexture, v_UV * MaskTexture_ST.xy + MaskTexture_ST.zw);
        bool inShape = mask.a * (mask.r + mask.g + mask.b) >= 1.5;
        // Tape leaves the shape open; cut-out paint keeps only the shape.
        if (inShape == (IsMask == 1)) discard;
    }
    if (IsMask == 1) {
        vec2 p = v_UV * 90.0;
        float grain = 0.02 * Wave(p.x * 1.7 + Wave(p.y * 1.3)) * Wave(p.y * 2.1);
        vec3 albedo = painted ? PaintColor.rgb : kTapeBeige + grain;
        fragColor = vec4(Shade(albedo), 1.0) * easel_Tint;
        return;
    }
    fragColor = vec4(Shade(PaintColor.rgb), PaintColor.a) * easel_Tint;
}
