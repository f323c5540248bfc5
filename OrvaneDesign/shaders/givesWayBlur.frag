// The blur of a view that arrives in place or gives way: a Gaussian of 5 × 5 taps spread over `spread`
// (the blur's radius, in texture coordinates, along each axis), the taps falling between pixels so that
// the texture's own filtering averages their neighbours too.
#version 440

layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 spread;
};

layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            float weight = exp(-float(x * x + y * y) / 4.0);
            sum += weight * texture(source, qt_TexCoord0 + vec2(x, y) * 0.5 * spread);
            weights += weight;
        }
    }
    fragColor = sum / weights * qt_Opacity;
}
