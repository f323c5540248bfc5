// The stage disc behind an orb: a soft radial gradient from c1 at the centre to c2 at `radius` points,
// dithered so that the dark gradient shows no bands.
#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 stageSize;
    float radius;
    float displayScale;
    vec4 c1;
    vec4 c2;
};

void main()
{
    vec2 p = qt_TexCoord0 * stageSize;
    float t = clamp(length(p - stageSize * 0.5) / max(radius, 0.001), 0.0, 1.0);
    t = t * t * (3.0 - 2.0 * t);
    vec2 pixel = floor(p * displayScale);
    float noise = fract(sin(dot(pixel, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
    vec3 colour = mix(c1.rgb, c2.rgb, t) + noise / 255.0;
    fragColor = vec4(colour, 1.0) * qt_Opacity;
}
