#version 120
// Depth of field, gathered at half resolution: a lens blur over a disc of
// taps, one result per block of 2 x 2 full-resolution pixels, in two layers.
//
// texture0 is the full-resolution lit scene with the pixel's signed circle of
// confusion in alpha (a diameter in pixels mapped from [-maxCoC, +maxCoC] to
// [0, 1]); Width and Height are its size in pixels, and all offsets are in its
// pixels. nearTiles holds, for the tiles around this block, the nearest
// encoded circle of confusion: how far a blurred foreground may reach here.
// The disc of a block is centred on its lower-left pixel, so that every fetch
// lands on a texel centre and no circle of confusion is interpolated between
// texels.
//
// Target 0, the block's own blur: a tap counts only where its own blur
// reaches the centre, so sharp pixels neither lend their colour to a blurred
// neighbour nor borrow from it; a tap behind the centre may spread no further
// than the centre's own blur, so a blurred background cannot wash over what
// stands in front of it. Its alpha is the centre's encoded circle of
// confusion, for the full-resolution blend to weigh blocks by.
//
// Target 1, the near field: whatever lies in front of the focus plane, spread
// over the centre as far as its own blur reaches, whatever the centre is (a
// blurred object in front shows the blurred objects around it through its
// soft rim, as through a real lens). Each tap spreads its colour evenly over its disc
// (a tap of radius r that reaches the centre adds its share of the search
// disc over the area of its own, with a soft rim one pixel wide), so the sum
// of the weights is the share of the centre that the near field covers.
// Stored premultiplied by that coverage (in alpha).

uniform sampler2D texture0;
uniform sampler2D nearTiles;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;

const int MAX_TAPS = 40;
const int MIN_TAPS = 6;
const float GOLDEN_ANGLE = 2.39996323;
// Blur radii below half a pixel leave a pixel as it is.
const float LEAST_RADIUS = 0.5;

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
    float ownBlur = step(LEAST_RADIUS, centreRadius);
    float nearReach = -signedCoC(texture2D(nearTiles, v_colourCoord).a) * 0.5;
    float searchRadius = max(centreRadius * ownBlur, nearReach * step(LEAST_RADIUS, nearReach));

    // About one tap per four pixels of the disc; none without blur around.
    int taps = searchRadius > 0.0 ? int(clamp(searchRadius * searchRadius * 0.8 + 4.0, float(MIN_TAPS), float(MAX_TAPS))) : 0;
    float ring = searchRadius / sqrt(max(float(taps), 1.0));
    float tapShare = searchRadius * searchRadius / max(float(taps), 1.0);
    mat2 turn = mat2(cos(GOLDEN_ANGLE), sin(GOLDEN_ANGLE), -sin(GOLDEN_ANGLE), cos(GOLDEN_ANGLE));
    vec2 direction = vec2(1.0, 0.0);
    float notBehind = centreCoC + 0.01 * maxCoC;

    vec3 sum = centre.rgb;
    float weight = 1.0;
    vec3 nearSum = vec3(0.0);
    float coverage = 0.0;
    for (int k = 0; k < MAX_TAPS; ++k) {
        if (k >= taps)
            break;
        vec2 offset = floor(direction * (ring * sqrt(float(k) + 0.5)) + 0.5);
        direction = turn * direction;
        float distance = length(offset);
        vec4 tap = texture2D(texture0, centreCoord + offset * texel);
        float tapCoC = signedCoC(tap.a);
        float radius = abs(tapCoC) * 0.5;

        float ownRadius = tapCoC > notBehind ? min(radius, centreRadius) : radius;
        float reach = clamp(ownRadius - distance + 0.5, 0.0, 1.0) * ownBlur;
        sum += tap.rgb * reach;
        weight += reach;

        float nearField = step(LEAST_RADIUS, -tapCoC * 0.5);
        float cover = clamp(radius - distance + 0.5, 0.0, 1.0) * nearField * tapShare / max(radius * radius, 1.0);
        nearSum += tap.rgb * cover;
        coverage += cover;
    }
    float alpha = min(coverage, 1.0);
    gl_FragData[0] = vec4(sum / weight, centre.a);
    gl_FragData[1] = vec4(nearSum / max(coverage, 1e-4) * alpha, alpha);
}
