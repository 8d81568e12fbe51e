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

varying vec3 v_eyePosition;
varying vec3 v_eyeNormal;
varying vec2 v_texCoord;
varying vec4 v_colour;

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

void main()
{
    vec4 albedo = use_colours > 0.5 ? v_colour : base_colour;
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
