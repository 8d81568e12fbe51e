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
// foreground alone, premultiplied by its coverage in alpha. Both are smooth
// where they matter and are read with linear filtering, at the pixel's place
// among the block centres.
//
// Pixels in focus keep their own colour under the near field, filtered over
// the pixel's square as a sensor sees it rather than at its centre only; the
// blur takes over as the circle of confusion grows past one pixel.
// texture0 and texture1 are read texel by texel (each read lands on a texel
// centre), blurred and nearField linearly.

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D blurred;
uniform sampler2D nearField;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;
varying vec2 v_lensCoord;

void main()
{
    vec2 halfSize = floor((vec2(Width, Height) + 1.0) * 0.5);
    // Block k's centre is pixel 2k, half-resolution texel k + 0.5.
    vec2 halfCoord = ((gl_FragCoord.xy - 0.5) * 0.5 + 0.5) / halfSize;
    // The pixel weighs one half and its four side neighbours one eighth
    // each, about as the pixel's square over the image between the pixel
    // centres does: it softens the stairs of in-focus edges and the shimmer
    // of textures shrunk on screen. The circle of confusion in alpha is
    // filtered with it, so the blur fades in across a silhouette instead of
    // stepping at it.
    vec2 across = vec2(1.0 / Width, 0.0);
    vec2 up = vec2(0.0, 1.0 / Height);
    vec4 inFocus = 0.5 * texture2D(texture0, v_colourCoord)
                   + 0.125 * (texture2D(texture0, v_colourCoord + across) + texture2D(texture1, v_lensCoord - across)
                              + texture2D(texture0, v_colourCoord + up) + texture2D(texture1, v_lensCoord - up));
    float coc = (inFocus.a * 2.0 - 1.0) * max(maxCoC, 0.0);
    float blur = clamp(abs(coc) * 0.5 - 0.5, 0.0, 1.0);
    vec4 near = texture2D(nearField, halfCoord);
    vec3 sharp = near.rgb + (1.0 - near.a) * inFocus.rgb;
    gl_FragColor = vec4(mix(sharp, texture2D(blurred, halfCoord).rgb, blur), 1.0);
}
