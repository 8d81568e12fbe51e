#version 120
// Near field of the depth of field, first step: for each tile of 16 x 16
// pixels of the scene image, the nearest circle of confusion in it (the
// least encoded value: below 0.5 lies in front of the focus plane), read on
// every fourth pixel of every fourth row. A blurred object in front that
// matters covers more than the pixels left out between two read ones.
//
// texture0 is the scene image with the encoded circle of confusion in alpha;
// Width and Height are its size in pixels. The target holds one texel per
// tile; the value goes to every channel.

uniform sampler2D texture0;
uniform float Width;
uniform float Height;

const float TILE = 16.0;
const int READS = 4;

void main()
{
    vec2 texel = vec2(1.0 / Width, 1.0 / Height);
    // Centre of the tile's lower-left pixel.
    vec2 origin = (floor(gl_FragCoord.xy) * TILE + 0.5) * texel;
    float nearest = 1.0;
    for (int y = 0; y < READS; ++y)
        for (int x = 0; x < READS; ++x)
            nearest = min(nearest, texture2D(texture0, origin + vec2(x, y) * 4.0 * texel).a);
    gl_FragColor = vec4(nearest);
}
