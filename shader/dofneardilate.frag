#version 120
// Near field of the depth of field, second step: spreads each tile's nearest
// circle of confusion over the tiles its blur can reach, so that every pixel
// learns how far the blurred foreground around it may spread over it.
//
// tiles holds the nearest encoded circle of confusion per tile of 16 x 16
// pixels (tilesAcross by tilesUp tiles); the widest blur reaches `reach`
// tiles away (with half a tile to spare for the gather's linear reads of the
// result). The value goes to every channel.

uniform sampler2D tiles;
uniform float tilesAcross;
uniform float tilesUp;
uniform float reach;

void main()
{
    vec2 tileCount = vec2(tilesAcross, tilesUp);
    vec2 tile = floor(gl_FragCoord.xy);
    int tilesAway = int(reach);
    float nearest = 1.0;
    for (int y = -tilesAway; y <= tilesAway; ++y) {
        for (int x = -tilesAway; x <= tilesAway; ++x) {
            vec2 at = clamp(tile + vec2(x, y), vec2(0.0), tileCount - 1.0);
            nearest = min(nearest, texture2D(tiles, (at + 0.5) / tileCount).a);
        }
    }
    gl_FragColor = vec4(nearest);
}
