#version 120

// Each light is a 4x4 matrix whose columns are its position (eye space; w = 0
// for a direction towards the light), ambient, diffuse and specular colours.
uniform mat4 headlight;
uniform mat4 fill_light;

uniform vec4 base_colour;      // the surface colour without vertex colours
uniform float use_colours;     // 1: the vertex colours replace base_colour
uniform float use_texture;     // 1: the texture modulates the colour
uniform float lit;             // 0: no normals: colour as it is
uniform float round_points;    // 1: a point cloud, drawn as discs
uniform sampler2D colour_map;
uniform float use_value_map;   // 1: the colour map's colour of each point's value replaces base_colour
uniform sampler2D value_map;   // the map, value_map_entries texels in a row
uniform float value_map_entries;
uniform vec4 no_value_colour;

varying vec3 v_eyePosition;
varying vec3 v_eyeNormal;
varying vec2 v_texCoord;
varying vec4 v_colour;
varying vec2 v_mapCoordinate;

const float shininess = 32.0;

vec3 toLight(mat4 light)
{
    vec4 position = light[0];
    return normalize(position.xyz - v_eyePosition * position.w);
}

vec3 diffuse(mat4 light, vec3 direction, vec3 albedo, vec3 normal)
{
    return albedo * (light[1].rgb + light[2].rgb * max(dot(normal, direction), 0.0));
}

// A point keeps its own colour: its normal only shades it between 0.6 and
// 1.1 times that colour, brightest where it faces the viewer, so a point
// whose normal lies in the screen plane is still plainly its colour.
vec4 pointColour(vec4 albedo)
{
    float shade = 1.0;
    if (lit > 0.5 && length(v_eyeNormal) > 1e-6)
        shade = 0.6 + 0.5 * abs(dot(normalize(v_eyeNormal), normalize(-v_eyePosition)));
    return vec4(min(albedo.rgb * shade, vec3(1.0)), albedo.a);
}

// The value is interpolated across the triangle, and the map looked up
// here, so that a triangle between two values shows the map's colours
// between them. A corner without a value weighs 0: the part of a triangle
// nearer such corners is grey, and the rest shows the value interpolated
// among the corners that have one, not a blend towards a made-up value.
vec4 valueColour()
{
    float weight = v_mapCoordinate.y;
    if (weight < 0.5)
        return no_value_colour;
    float t = clamp(v_mapCoordinate.x / weight, 0.0, 1.0);
    float s = (t * (value_map_entries - 1.0) + 0.5) / value_map_entries;
    return vec4(texture2D(value_map, vec2(s, 0.5)).rgb, 1.0);
}

void main()
{
    vec4 albedo = use_colours > 0.5 ? v_colour : base_colour;
    if (use_value_map > 0.5)
        albedo = valueColour();
    if (use_texture > 0.5)
        albedo *= texture2D(colour_map, v_texCoord);
    if (round_points > 0.5) {
        vec2 fromCentre = gl_PointCoord - vec2(0.5);
        if (dot(fromCentre, fromCentre) > 0.25)
            discard;
        gl_FragColor = pointColour(albedo);
        return;
    }
    if (lit < 0.5) {
        gl_FragColor = albedo;
        return;
    }

    vec3 toViewer = normalize(-v_eyePosition);
    // A zero normal (faces that cancel out) faces the viewer.
    vec3 normal = length(v_eyeNormal) > 1e-6 ? normalize(v_eyeNormal) : toViewer;
    // Both sides are lit: open scans show their inside, and files disagree
    // on which way their faces turn.
    if (dot(normal, toViewer) < 0.0)
        normal = -normal;

    // Only the headlight shines: the fill has no highlight of its own. Light
    // and highlight are seen from far away along the view, so that a flat
    // face shows one colour.
    vec3 head = toLight(headlight);
    float specular = 0.0;
    if (dot(normal, head) > 0.0)
        specular = pow(max(dot(normal, normalize(head + vec3(0.0, 0.0, 1.0))), 0.0), shininess);
    vec3 colour = diffuse(headlight, head, albedo.rgb, normal) + headlight[3].rgb * specular
                + diffuse(fill_light, toLight(fill_light), albedo.rgb, normal);
    gl_FragColor = vec4(min(colour, vec3(1.0)), albedo.a);
}
