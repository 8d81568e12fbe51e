#version 120
// Near field of the depth of field, second step: spreads each tile's nearest
// circle of confusion over the tiles its blur can reach, so that every pixel
// learns how far the blurred foreground around it may spread over it.
//
// tiles holds the nearest encoded circle of confusion per tile of 16 x 16
// pixels (tilesAcross by tilesUp tiles); a blur of maxCoC pixels across
// reaches maxCoC / 2 pixels, at most reach tiles away. The value goes to
// every channel.

uniform sampler2D tiles;
uniform float tilesAcross;
uniform float tilesUp;
uniform float reach;

const int MAX_REACH = 3;

void main()
{
    vec2 tileCount = vec2(tilesAcross, tilesUp);
    vec2 tile = floor(gl_FragCoord.xy);
    float nearest = 1.0;
    for (int y = -MAX_REACH; y <= MAX_REACH; ++y) {
        if (abs(float(y)) > reach)
            continue;
        for (int x = -MAX_REACH; x <= MAX_REACH; ++x) {
            if (abs(float(x)) > reach)
                continue;
            vec2 at = clamp(tile + vec2(x, y), vec2(0.0), tileCount - 1.0);
            nearest = min(nearest, texture2D(tiles, (at + 0.5) / tileCount).a);
        }
    }
    gl_FragColor = vec4(nearest);
}
