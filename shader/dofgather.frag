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
// Target 0, the block's own blur with the near field (target 1) laid over
// it. In the own blur a tap counts only where its own blur reaches the
// centre, so sharp pixels neither lend their colour to a blurred neighbour
// nor borrow from it, and each tap spreads its colour over its own disc: a
// tap less blurred than the centre weighs as much more as its disc is
// smaller (up to 16 times), so a blurred object keeps its strength where it
// spreads over a background blurred more than it. A tap behind the centre
// reaches exactly as far as the centre's own blur: a blurred background
// cannot wash over what stands in front of it, and a blurred foreground lets
// what lies behind it show through its rim as far as its blur reaches. Its
// alpha is the centre's encoded circle of confusion.
//
// Target 1, the near field: what lies in front of the focus plane and clearly
// in front of the centre (not the centre's own surface, which is the own
// blur's), spread over the centre as far as its own blur reaches, whatever
// the centre is. It is searched with taps of its own over the reach of the
// nearest blur around, and only where that reaches farther than the centre's
// own blur. Each tap spreads its colour evenly over its disc (a tap of radius
// r that reaches the centre adds its share of the search disc over the area
// of its own, with a soft rim one pixel wide), so the sum of the weights is
// the share of the centre that the near field covers. Stored premultiplied
// by that coverage (in alpha).

uniform sampler2D texture0;
uniform sampler2D nearTiles;
uniform float Width;
uniform float Height;
uniform float maxCoC;
// The widest blur gathered, in pixels across: the near field's tiles reach
// no farther than half of it, and 40 taps still fill its disc. A larger cap
// blurs no more than this.
uniform float largestCoC;

varying vec2 v_colourCoord;

const int MAX_TAPS = 40;
const int MAX_NEAR_TAPS = 24;
// Taps lie on a golden-angle spiral; the direction of tap k + 1 is that of
// tap k turned by the golden angle, which costs less than a sine and a cosine
// per tap.
const float GOLDEN_ANGLE = 2.39996323;
const mat2 GOLDEN_TURN = mat2(cos(GOLDEN_ANGLE), sin(GOLDEN_ANGLE), -sin(GOLDEN_ANGLE), cos(GOLDEN_ANGLE));
// A tap less blurred than the centre weighs at most this many times more.
const float MOST_AREA_RATIO = 16.0;
// Blur radii below half a pixel leave a pixel as it is.
const float LEAST_RADIUS = 0.5;


// Signed circle of confusion in pixels (diameter) from its [0, 1] encoding.
// A cap of 0 or below means no blur: no taps are gathered.
float signedCoC(float encoded)
{
    return clamp((encoded * 2.0 - 1.0) * max(maxCoC, 0.0), -largestCoC, largestCoC);
}

// Distance in pixels of tap k from the centre on a spiral whose taps lie
// `ring` apart. A tap is read at the texel nearest to its place on the
// spiral (so that every fetch lands on a texel centre), but weighed by this
// distance, which keeps the rim of the disc smooth where the rounded places
// would make it ragged.
float tapDistance(int k, float ring)
{
    return ring * sqrt(float(k) + 0.5);
}

// Taps for a disc of the radius: about one per `area` pixels of it, none
// below half a pixel. Loops bounded by it are not unrolled, so a software
// renderer skips them for a whole group of pixels that needs no taps.
int tapCount(float radius, float area, int most)
{
    return radius < LEAST_RADIUS ? 0 : int(min(radius * radius * 3.14159 / area + 4.0, float(most)));
}

void main()
{
    vec2 texel = vec2(1.0 / Width, 1.0 / Height);
    vec2 centreCoord = v_colourCoord - 0.5 * texel;
    vec4 centre = texture2D(texture0, centreCoord);
    float centreCoC = signedCoC(centre.a);
    float centreRadius = abs(centreCoC) * 0.5;

    int taps = tapCount(centreRadius, 4.0, MAX_TAPS);
    float ring = centreRadius / sqrt(max(float(taps), 1.0));
    float notBehind = centreCoC + 0.01 * maxCoC;
    float centreArea = centreRadius * centreRadius;
    vec3 sum = centre.rgb;
    float weight = 1.0;
    vec2 direction = vec2(1.0, 0.0);
    for (int k = 0; k < taps; ++k) {
        float fromCentre = tapDistance(k, ring);
        vec2 offset = floor(direction * fromCentre + 0.5);
        direction = GOLDEN_TURN * direction;
        vec4 tap = texture2D(texture0, centreCoord + offset * texel);
        float tapCoC = signedCoC(tap.a);
        float radius = tapCoC > notBehind ? centreRadius : abs(tapCoC) * 0.5;
        float reach = clamp(radius - fromCentre + 0.5, 0.0, 1.0)
                      * min(centreArea / max(radius * radius, 1.0), MOST_AREA_RATIO);
        sum += tap.rgb * reach;
        weight += reach;
    }

    // The near field is searched only where a blur in front reaches farther
    // than the centre's own.
    float nearReach = -signedCoC(texture2D(nearTiles, v_colourCoord).a) * 0.5;
    int nearTaps = nearReach > centreRadius + 1.0 ? tapCount(nearReach, 16.0, MAX_NEAR_TAPS) : 0;
    float nearRing = nearReach / sqrt(max(float(nearTaps), 1.0));
    float tapShare = nearReach * nearReach / max(float(nearTaps), 1.0);
    // Taps of the centre's own surface are the own blur's.
    float inFrontBy = max(1.0, 0.25 * abs(centreCoC));
    vec3 nearSum = vec3(0.0);
    float coverage = 0.0;
    direction = vec2(1.0, 0.0);
    for (int k = 0; k < nearTaps; ++k) {
        float fromCentre = tapDistance(k, nearRing);
        vec2 offset = floor(direction * fromCentre + 0.5);
        direction = GOLDEN_TURN * direction;
        vec4 tap = texture2D(texture0, centreCoord + offset * texel);
        float tapCoC = signedCoC(tap.a);
        float radius = -tapCoC * 0.5;
        float inFront = step(LEAST_RADIUS, radius) * step(inFrontBy, centreCoC - tapCoC);
        float cover = clamp(radius - fromCentre + 0.5, 0.0, 1.0) * inFront * tapShare / max(radius * radius, 1.0);
        nearSum += tap.rgb * cover;
        coverage += cover;
    }
    float alpha = min(coverage, 1.0);
    vec3 near = nearSum / max(coverage, 1e-4) * alpha;
    gl_FragData[0] = vec4(near + (1.0 - alpha) * sum / weight, centre.a);
    gl_FragData[1] = vec4(near, alpha);
}
