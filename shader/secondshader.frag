#version 120
// Depth-of-field pass: the sharp scene, its lens blur and the blurred near
// field over both.
//
// texture0 holds the lit scene, texture1 the lens data (16-bit depth in r and
// g, the signed circle of confusion in b, a diameter in pixels mapped from
// [-maxCoC, +maxCoC] to [0, 1]). blurred and nearField are gathered at half
// resolution, one texel per block of 2 x 2 pixels, each gathered around the
// block's lower-left pixel: blurred is the block's own blur with its encoded
// circle of confusion in alpha, nearField the blurred foreground that covers
// the block, premultiplied by its coverage in alpha.
//
// Pixels in focus keep their own colour; the blur takes over as the circle of
// confusion grows past one pixel. The blur is read from the four blocks
// around the pixel, each weighed by its distance and by how near its circle
// of confusion is to the pixel's, so that outlines follow the full-resolution
// image without steps and no blur crosses a sharp edge. The near field is
// smooth and is read with linear filtering.

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D blurred;
uniform sampler2D nearField;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;
varying vec2 v_lensCoord;

float signedCoC(float encoded)
{
    return (encoded * 2.0 - 1.0) * max(maxCoC, 0.0);
}

// Weight of a block whose circle of confusion is blockCoC, for a pixel of
// circle of confusion coc (diameters): 1 alike, falling to nearly 0 where
// they differ by a pixel or more, unless both are blurred by more than a
// pixel and a half across.
float likeness(float coc, float blockCoC)
{
    float alike = max(1.0 - abs(coc - blockCoC), 0.0);
    float bothBlurred = smoothstep(0.5, 1.5, min(abs(coc), abs(blockCoC)));
    return mix(alike, 1.0, bothBlurred) + 1e-3;
}

// The blur around the pixel from the four blocks around it, each weighed by
// its distance and its likeness; `filtered` is what linear filtering gives.
// Where the four blocks' circles of confusion (their mean in filtered.a) are
// all like the pixel's, that is the answer already, and the loop does not
// run: a software renderer skips it for a whole group of such pixels.
vec3 upsampledBlur(vec2 place, vec2 halfSize, float coc, vec4 filtered)
{
    int reads = likeness(coc, signedCoC(filtered.a)) > 0.9 ? 0 : 4;
    vec2 first = floor(place);
    vec2 f = place - first;
    vec3 sum = filtered.rgb * 1e-3;
    float weight = 1e-3;
    // A bound the compiler cannot know, so that it keeps the loop instead of
    // unrolling it into code that every pixel runs.
    for (int k = 0; k < reads; ++k) {
        vec2 corner = vec2(mod(float(k), 2.0), floor(float(k) * 0.5));
        vec4 block = texture2D(blurred, (first + corner + 0.5) / halfSize);
        vec2 closeness = mix(1.0 - f, f, corner);
        float w = closeness.x * closeness.y * likeness(coc, signedCoC(block.a));
        sum += block.rgb * w;
        weight += w;
    }
    return reads == 0 ? filtered.rgb : sum / weight;
}

void main()
{
    vec2 halfSize = floor((vec2(Width, Height) + 1.0) * 0.5);
    // The pixel's place among the block centres, in half-resolution texels.
    vec2 place = (gl_FragCoord.xy - 0.5) * 0.5;
    vec2 halfCoord = (place + 0.5) / halfSize;
    vec3 sharp = texture2D(texture0, v_colourCoord).rgb;
    float coc = signedCoC(texture2D(texture1, v_lensCoord).b);
    float blur = clamp(abs(coc) * 0.5 - 0.5, 0.0, 1.0);
    vec3 own = mix(sharp, upsampledBlur(place, halfSize, coc, texture2D(blurred, halfCoord)), blur);
    vec4 near = texture2D(nearField, halfCoord);
    gl_FragColor = vec4(near.rgb + (1.0 - near.a) * own, 1.0);
}
