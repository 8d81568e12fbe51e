#version 120
// Depth-of-field pass: the sharp scene, its lens blur and the blurred near
// field over both.
//
// texture0 and texture1 hold the same image, the lit scene with the signed
// circle of confusion in alpha (a diameter in pixels mapped from
// [-maxCoC, +maxCoC] to [0, 1]). blurred and nearField are gathered at half
// resolution, one texel per block of 2 x 2 pixels, each gathered around the
// block's lower-left pixel: blurred is the block's own blur with the blurred
// foreground that covers the block laid over it; nearField is that
// foreground alone, premultiplied by its coverage in alpha; blurred keeps the
// encoded circle of confusion of its block's lower-left pixel in alpha.
// nearField is smooth where it matters and is read with linear filtering, at
// the pixel's place among the block centres. blurred is read block by block
// from the blocks around that place, each weighed by its distance and by how
// far its blur reaches the pixel (layerBlur).
//
// Pixels in focus keep their own colour under the near field, filtered over
// the pixel's square as a sensor sees it rather than at its centre only; the
// blur takes over as the circle of confusion grows past one pixel.
// texture0, texture1 and blurred are read texel by texel (each read lands on
// a texel centre), nearField linearly.

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D blurred;
uniform sampler2D nearField;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;
varying vec2 v_lensCoord;

// Signed circles of confusion in pixels (diameters) from their [0, 1]
// encoding.
vec4 signedCoC(vec4 encoded)
{
    return (encoded * 2.0 - 1.0) * max(maxCoC, 0.0);
}

float signedCoC(float encoded)
{
    return signedCoC(vec4(encoded)).x;
}

// How much of a pixel its blur takes, from its encoded circle of confusion:
// none up to a pixel across, all from three.
vec4 blurShare(vec4 encoded)
{
    return clamp(abs(signedCoC(encoded)) * 0.5 - 0.5, 0.0, 1.0);
}

// The blur at this pixel from the blocks whose centres lie around it: its own
// block where the pixel is that centre, else the two or four nearest. Each
// block weighs as linear filtering would weigh it, times how far its blur
// reaches this pixel, with the gather's rules: a block centred in front of
// the pixel, or on its own surface, reaches as far as its own blur; one
// behind the pixel reaches as far as the pixel's own blur (what lies behind
// an object shows over it only through the object's own blur). So the block
// of an in-focus object, which holds the object's sharp colour, lends nothing
// to the blurred background beside it, and the background's blur does not
// spread over the object; where both sides are blurred the blocks reach
// across the outline and the weights stay the linear ones. Where no block
// around reaches the pixel the linear weights remain.
vec3 layerBlur(vec2 halfSize, float ownCoC)
{
    vec2 pixel = gl_FragCoord.xy - 0.5;
    vec2 block = floor(pixel * 0.5);
    // 0 on a block's centre, 0.5 between two.
    vec2 between = pixel * 0.5 - block;
    vec2 halfTexel = 1.0 / halfSize;
    vec2 first = (block + 0.5) * halfTexel;
    float ownRadius = abs(ownCoC) * 0.5;
    float notBehind = ownCoC + 0.01 * maxCoC;
    vec4 sum = vec4(0.0);
    for (int k = 0; k < 4; ++k) {
        vec2 corner = vec2(mod(float(k), 2.0), floor(float(k) * 0.5));
        vec2 linear = mix(1.0 - between, between, corner);
        vec4 texel = texture2D(blurred, first + corner * halfTexel);
        float texelCoC = signedCoC(texel.a);
        float radius = texelCoC > notBehind ? ownRadius : abs(texelCoC) * 0.5;
        // The block's centre lies 2 (corner - between) pixels away.
        float reach = clamp(radius - 2.0 * length(corner - between) + 0.5, 0.0, 1.0);
        float weight = linear.x * linear.y * (reach + 0.001);
        sum += vec4(texel.rgb, 1.0) * weight;
    }
    return sum.rgb / sum.a;
}

void main()
{
    vec2 halfSize = floor((vec2(Width, Height) + 1.0) * 0.5);
    // Block k's centre is pixel 2k, half-resolution texel k + 0.5.
    vec2 halfCoord = ((gl_FragCoord.xy - 0.5) * 0.5 + 0.5) / halfSize;
    // The pixel weighs one half and its four side neighbours one eighth
    // each, about as the pixel's square over the image between the pixel
    // centres does: it softens the stairs of in-focus edges and the shimmer
    // of textures shrunk on screen, and gives a pixel beside a sharp outline
    // the share of it that its square covers on average. Each of the five
    // takes its own colour as far as it is in focus and the pixel's blur as
    // far as it is blurred, so the blur fades in across a silhouette instead
    // of stepping at it, and an in-focus neighbour keeps its share of a
    // blurred pixel.
    vec2 across = vec2(1.0 / Width, 0.0);
    vec2 up = vec2(0.0, 1.0 / Height);
    vec4 own = texture2D(texture0, v_colourCoord);
    vec4 right = texture2D(texture0, v_colourCoord + across);
    vec4 left = texture2D(texture1, v_lensCoord - across);
    vec4 above = texture2D(texture0, v_colourCoord + up);
    vec4 below = texture2D(texture1, v_lensCoord - up);
    float ownBlur = blurShare(vec4(own.a)).x;
    vec4 neighbourBlur = min(blurShare(vec4(right.a, left.a, above.a, below.a)), ownBlur);
    vec3 inFocus = 0.5 * (1.0 - ownBlur) * own.rgb
                   + 0.125 * mat4x3(right.rgb, left.rgb, above.rgb, below.rgb) * (1.0 - neighbourBlur);
    float blur = 0.5 * ownBlur + 0.125 * dot(neighbourBlur, vec4(1.0));
    vec4 near = texture2D(nearField, halfCoord);
    vec3 sharp = (1.0 - blur) * near.rgb + (1.0 - near.a) * inFocus;
    gl_FragColor = vec4(sharp + blur * layerBlur(halfSize, signedCoC(own.a)), 1.0);
}
