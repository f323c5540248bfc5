// The orb's glass: five coloured blobs mixed in Oklab inside a lit sphere, with a halo outside it.
// Its inputs are the canvas size in points, the blob block (as blob0-4, place0-4, baseHalo0-1) and
// the frame block (frame0-3), exactly the numbers the drawn fall-back uses.
#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 canvasSize;
    vec4 blob0; vec4 blob1; vec4 blob2; vec4 blob3; vec4 blob4;     // L, a, b, chroma
    vec4 place0; vec4 place1; vec4 place2; vec4 place3; vec4 place4; // x, y, 1/radius
    vec4 baseHalo0; // base colour L, a, b
    vec4 baseHalo1; // halo colour L, a, b
    vec4 frame0;    // phase 0.9φ, phase 0.8φ, scale, drawn radius
    vec4 frame1;    // dark, glow, energy, saturation
    vec4 frame2;    // swirl, pulse, pulse phase, pointer x
    vec4 frame3;    // pointer y, contact, detail, unused
};

vec3 oklabToSrgb(vec3 lab)
{
    float l = lab.x + 0.3963377774 * lab.y + 0.2158037573 * lab.z;
    float m = lab.x - 0.1055613458 * lab.y - 0.0638541728 * lab.z;
    float s = lab.x - 0.0894841775 * lab.y - 1.2914855480 * lab.z;
    l = l * l * l; m = m * m * m; s = s * s * s;
    vec3 linear = vec3( 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
                       -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
                       -0.0041960771 * l - 0.7034186147 * m + 1.7076147010 * s);
    linear = clamp(linear, 0.0, 1.0);
    vec3 low = linear * 12.92;
    vec3 high = 1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), linear));
}

void addBlob(inout vec4 sum, vec2 d, vec4 colour, vec4 place, float swirl, float turn)
{
    // The swirl turns each blob's place a little around the centre.
    float angle = swirl * 6.0 * sin(turn + place.x * 3.0);
    mat2 rotation = mat2(cos(angle), -sin(angle), sin(angle), cos(angle));
    vec2 centre = rotation * place.xy;
    float reach = 1.0 / max(place.z, 0.001);
    float distance = length(d - centre) / reach;
    float weight = pow(clamp(1.0 - distance, 0.0, 1.0), 1.1) * 0.92;
    sum += vec4(colour.xyz * weight, weight);
}

void main()
{
    vec2 p = qt_TexCoord0 * canvasSize;
    vec2 c = canvasSize * 0.5;
    float R = max(frame0.w, 0.001);
    float scale = max(frame0.z, 1.0);
    float dark = frame1.x;
    float glow = frame1.y;
    float energy = frame1.z;
    float saturation = frame1.w;
    vec2 pointer = vec2(frame2.w, frame3.x);
    vec2 d = (p - c) / R;
    float r = length(d);
    float aa = 1.5 / (R * scale);

    // Halo outside the disc.
    float haloReach = 0.22 * glow + 1.25;
    float haloT = clamp((r - 0.7) / max(haloReach - 0.7, 0.001), 0.0, 1.0);
    float haloPeak = min(glow, 1.5) * mix(0.24, 0.42, dark) * 0.6;
    float haloAlpha = haloPeak * pow(1.0 - haloT, 1.6);
    vec3 haloColour = oklabToSrgb(baseHalo1.xyz);

    // Contact glow: light pooling under the orb.
    vec2 contactD = vec2(d.x / 0.8, (d.y - 1.0) / 0.18);
    float contact = frame3.y * 0.35 * exp(-dot(contactD, contactD));
    haloAlpha = max(haloAlpha, contact);

    // The blobs mixed in Oklab over the base colour.
    vec4 sum = vec4(baseHalo0.xyz * 0.35, 0.35);
    addBlob(sum, d, blob0, place0, frame2.x, frame0.x);
    addBlob(sum, d, blob1, place1, frame2.x, frame0.y);
    addBlob(sum, d, blob2, place2, frame2.x, frame0.x + 2.1);
    addBlob(sum, d, blob3, place3, frame2.x, frame0.y + 4.2);
    addBlob(sum, d, blob4, place4, frame2.x, frame0.x + 1.05);
    vec3 lab = sum.xyz / max(sum.w, 0.001);
    float cover = clamp(sum.w - 0.35, 0.0, 1.0);
    lab = mix(baseHalo0.xyz, lab, clamp(cover * 1.4, 0.0, 1.0));
    lab.yz *= saturation;
    lab.x *= mix(1.0, energy, 0.6);

    // The pulse: a soft ring travelling outwards.
    float ring = abs(r - frame2.z);
    lab.x += frame2.y * 0.08 * exp(-ring * ring * 60.0);

    // A fine shimmer that larger orbs show.
    lab.x += frame3.z * 0.012 * sin(d.x * 40.0 + frame0.x * 3.0) * sin(d.y * 37.0 - frame0.y * 2.0);

    vec3 colour = oklabToSrgb(lab);

    // Sphere lighting: a highlight towards the pointer, a rim shade and a bright fresnel edge.
    float z = sqrt(max(1.0 - r * r, 0.0));
    vec2 light = vec2(-0.45, -0.55) + pointer * 0.35;
    float highlight = pow(clamp(1.0 - length(d - light) / 1.5, 0.0, 1.0), 1.3) * mix(0.5, 0.26, dark);
    colour = mix(colour, vec3(1.0), highlight);
    float rim = smoothstep(0.7, 1.0, r) * mix(0.07, 0.3, dark);
    colour *= 1.0 - rim;
    float fresnel = pow(1.0 - z, 3.0) * 0.25;
    colour = mix(colour, vec3(1.0), fresnel);

    float inside = 1.0 - smoothstep(1.0 - aa, 1.0 + aa, r);
    vec3 result = colour * inside + haloColour * haloAlpha * (1.0 - inside);
    float alpha = inside + haloAlpha * (1.0 - inside);
    fragColor = vec4(result, alpha) * qt_Opacity;
}
