#version 120
// Depth of field, gathered at half resolution: a lens blur over a disc of
// taps, one result per block of 2 x 2 full-resolution pixels.
//
// texture0 is the full-resolution lit scene with the pixel's signed circle of
// confusion in alpha (a diameter in pixels mapped from [-maxCoC, +maxCoC] to
// [0, 1]); Width and Height are its size in pixels, and all offsets are in its
// pixels. The disc of a block is centred on its lower-left pixel, so that
// every fetch lands on a texel centre and no circle of confusion is
// interpolated between texels.
//
// Each block gathers over a disc as large as its own blur, with taps on a
// golden-angle spiral whose count grows with the disc's area. A tap counts
// only where its own blur reaches the centre, so sharp pixels neither lend
// their colour to a blurred neighbour nor borrow from it; a tap behind the
// centre may spread no further than the centre's own blur, so a blurred
// background cannot wash over what stands in front of it.

uniform sampler2D texture0;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;

const int MAX_TAPS = 24;
const int MIN_TAPS = 6;
const float GOLDEN_ANGLE = 2.39996323;

// Signed circle of confusion in pixels (diameter) from its [0, 1] encoding.
// A cap of 0 or below means no blur: no taps are gathered.
float signedCoC(float encoded)
{
    return (encoded * 2.0 - 1.0) * max(maxCoC, 0.0);
}

void main()
{
    vec2 texel = vec2(1.0 / Width, 1.0 / Height);
    vec2 centreCoord = v_colourCoord - 0.5 * texel;
    vec4 centre = texture2D(texture0, centreCoord);
    float centreCoC = signedCoC(centre.a);
    float centreRadius = abs(centreCoC) * 0.5;

    if (centreRadius < 0.5) {
        gl_FragColor = vec4(centre.rgb, 1.0);
        return;
    }

    // About one tap per three pixels of the disc.
    int taps = int(clamp(centreRadius * centreRadius + 4.0, float(MIN_TAPS), float(MAX_TAPS)));
    float ring = centreRadius / sqrt(float(taps));
    mat2 turn = mat2(cos(GOLDEN_ANGLE), sin(GOLDEN_ANGLE), -sin(GOLDEN_ANGLE), cos(GOLDEN_ANGLE));
    vec2 direction = vec2(1.0, 0.0);

    vec3 sum = centre.rgb;
    float weight = 1.0;
    for (int k = 0; k < MAX_TAPS; ++k) {
        if (k >= taps)
            break;
        vec2 offset = floor(direction * (ring * sqrt(float(k) + 0.5)) + 0.5);
        direction = turn * direction;
        vec4 tap = texture2D(texture0, centreCoord + offset * texel);
        float tapCoC = signedCoC(tap.a);
        float radius = abs(tapCoC) * 0.5;
        if (tapCoC > centreCoC + 0.01 * maxCoC)
            radius = min(radius, centreRadius);
        float reach = clamp(radius - length(offset) + 0.5, 0.0, 1.0);
        sum += tap.rgb * reach;
        weight += reach;
    }
    gl_FragColor = vec4(sum / weight, 1.0);
}
