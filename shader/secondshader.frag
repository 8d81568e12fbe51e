#version 120
// Depth-of-field pass: a lens blur gathered over a disc of taps.
//
// texture0 holds the lit scene, texture1 the lens data written by the scene
// pass (16-bit depth in r and g, signed circle-of-confusion diameter in b over
// [-maxCoC, +maxCoC]). Each pixel gathers over a disc as large as its own
// circle of confusion; a tap counts only where its own blur reaches this
// pixel, so sharp pixels neither lend their colour to a blurred neighbour nor
// borrow from it, and a tap behind this pixel may spread no further than this
// pixel's own blur, so a blurred background cannot wash over what stands in
// front of it.

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;
varying vec2 v_lensCoord;

const int TAPS = 24;
// Golden-angle spiral over the unit disc: tap k at radius sqrt((k + 0.5) / TAPS).
const vec2 disc[TAPS] = vec2[TAPS](
    vec2(0.1443, 0.0000), vec2(-0.1843, 0.1689), vec2(0.0282, -0.3215),
    vec2(0.2324, 0.3031), vec2(-0.4264, -0.0754), vec2(0.4039, -0.2569),
    vec2(-0.1351, 0.5026), vec2(-0.2577, -0.4961), vec2(0.5590, 0.2041),
    vec2(-0.5816, 0.2401), vec2(0.2803, -0.5991), vec2(0.2072, 0.6605),
    vec2(-0.6244, -0.3619), vec2(0.7325, -0.1610), vec2(-0.4470, 0.6359),
    vec2(-0.1033, -0.7970), vec2(0.6340, 0.5343), vec2(-0.8532, 0.0353),
    vec2(0.6223, -0.6193), vec2(-0.0416, 0.9004), vec2(-0.5922, -0.7096),
    vec2(0.9380, 0.1262), vec2(-0.7948, 0.5530), vec2(0.2172, -0.9654)
);

float decodeDepth(vec2 bytes)
{
    return dot(bytes, vec2(255.0 * 256.0, 255.0) / 65535.0);
}

// Blur radius in pixels: half the stored diameter.
float blurRadius(float encodedCoC)
{
    return abs(encodedCoC * 2.0 - 1.0) * maxCoC * 0.5;
}

void main()
{
    vec2 texel = vec2(1.0 / Width, 1.0 / Height);
    vec4 centreLens = texture2D(texture1, v_lensCoord);
    vec4 centreColour = texture2D(texture0, v_colourCoord);
    float centreDepth = decodeDepth(centreLens.rg);
    float centreRadius = blurRadius(centreLens.b);

    if (centreRadius < 0.5) {
        gl_FragColor = vec4(centreColour.rgb, 1.0);
        return;
    }

    vec3 sum = centreColour.rgb;
    float weight = 1.0;
    for (int k = 0; k < TAPS; ++k) {
        // Whole-pixel offsets: the lens data must not be interpolated between texels.
        vec2 offset = floor(disc[k] * centreRadius + 0.5);
        vec4 lens = texture2D(texture1, v_lensCoord + offset * texel);
        float radius = blurRadius(lens.b);
        if (decodeDepth(lens.rg) > centreDepth)
            radius = min(radius, centreRadius);
        float reach = clamp(radius - length(offset) + 0.5, 0.0, 1.0);
        sum += texture2D(texture0, v_colourCoord + offset * texel).rgb * reach;
        weight += reach;
    }
    gl_FragColor = vec4(sum / weight, 1.0);
}
