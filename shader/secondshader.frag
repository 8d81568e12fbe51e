#version 120
// Depth-of-field pass: the sharp scene blended with its lens blur.
//
// texture0 holds the lit scene, texture1 the lens data (16-bit depth in r and
// g, the signed circle of confusion in b, a diameter in pixels mapped from
// [-maxCoC, +maxCoC] to [0, 1]); blurred is the scene's lens blur gathered at
// half resolution, one texel per block of 2 x 2 pixels, each gathered around
// the block's lower-left pixel. Pixels in focus keep their own colour; the
// blur takes over as the circle of confusion grows past one pixel.

uniform sampler2D texture0;
uniform sampler2D texture1;
uniform sampler2D blurred;
uniform float Width;
uniform float Height;
uniform float maxCoC;

varying vec2 v_colourCoord;
varying vec2 v_lensCoord;

void main()
{
    vec3 sharp = texture2D(texture0, v_colourCoord).rgb;
    float radius = abs(texture2D(texture1, v_lensCoord).b * 2.0 - 1.0) * maxCoC * 0.5;
    // Half a pixel on: the blurred texel centres sit half a pixel left of and
    // below the centres of their blocks.
    vec3 soft = texture2D(blurred, v_colourCoord + vec2(0.5 / Width, 0.5 / Height)).rgb;
    gl_FragColor = vec4(mix(sharp, soft, clamp(radius - 0.5, 0.0, 1.0)), 1.0);
}
