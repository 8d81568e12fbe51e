#version 120
// Scene pass: per-pixel lit, textured colour with the lens data of the pixel
// for the depth-of-field pass. The signed circle of confusion is its diameter
// in pixels, clamped to [-maxCoC, +maxCoC] and mapped to [0, 1] (below 0.5:
// nearer than the focus plane); it grows with depth, so it also orders pixels
// front to back.
//   targets 0 and 1 alike: rgb colour, a circle of confusion (one fetch per
//   blur tap; the blend filters the pixel with one read from each target)
// The light position is given in eye space.

struct PointLight {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;
    float constant_attenuation;
    float linear_attenuation;
    float quadratic_attenuation;
};

uniform sampler2D texture0;
uniform vec4 material_ambient;
uniform vec4 material_diffuse;
uniform vec4 material_specular;
uniform vec4 material_emissive;
uniform float material_shininess;
uniform PointLight light0;

uniform float focalLen;
uniform float Zfocus;
uniform float maxCoC;
uniform float Dlens;
uniform float scale;
uniform float sceneRange;

varying vec3 v_eyePosition;
varying vec3 v_eyeNormal;
varying vec2 v_texCoord;

// The emissive colour acts as a neutral glow of its mean strength, so that it
// brightens the textures without tinting them.
vec3 glow()
{
    return vec3(dot(material_emissive.rgb, vec3(1.0 / 3.0)));
}

vec3 shade(vec3 albedo, vec3 N)
{
    vec3 toLight = light0.position.xyz - v_eyePosition;
    float distance = length(toLight);
    vec3 L = toLight / distance;
    vec3 V = normalize(-v_eyePosition);
    vec3 H = normalize(L + V);

    float attenuation = 1.0 / (light0.constant_attenuation
                               + light0.linear_attenuation * distance
                               + light0.quadratic_attenuation * distance * distance);
    float lambert = max(dot(N, L), 0.0);
    float highlight = pow(max(dot(N, H), 0.0), material_shininess) * step(0.0, dot(N, L));

    vec3 ambient = light0.ambient.rgb * material_ambient.rgb;
    vec3 diffuse = light0.diffuse.rgb * material_diffuse.rgb * lambert * attenuation;
    vec3 specular = light0.specular.rgb * material_specular.rgb * highlight * attenuation;
    return albedo * (glow() + ambient + diffuse) + specular;
}

// Thin lens: blur circle diameter on the sensor, scaled to pixels, as a
// share of maxCoC in [-1, 1]; negative in front of the focus plane.
// D f (z - zf) / (z (zf - f)), with the factor that does not depend on z kept
// apart. Outside the lens it takes its limits, finite and in depth order: no
// blur for maxCoC <= 0 or f <= 0, full blur off the focus plane for f >= zf
// (the same definition as the tests' oracle, tests/support/CircleOfConfusion).
float relativeCoC(float depth)
{
    if (maxCoC <= 0.0 || focalLen <= 0.0)
        return 0.0;
    if (focalLen >= Zfocus)
        return sign(depth - Zfocus);
    float pixels = Dlens * focalLen * scale / (Zfocus - focalLen) * (1.0 - Zfocus / depth);
    return clamp(pixels / maxCoC, -1.0, 1.0);
}

void main()
{
    float depth = max(-v_eyePosition.z, 1e-4);
    float coc = relativeCoC(depth) * 0.5 + 0.5;

    vec3 albedo = texture2D(texture0, v_texCoord).rgb;
    vec3 N = normalize(v_eyeNormal);
    // Every shape winds counter-clockwise seen from outside, so only the
    // inside of the enclosing sphere shows its back faces. The normals cannot
    // tell: on the board and the boxes they lean away from the eye on faces
    // that are seen.
    bool seenFromInside = !gl_FrontFacing;
    vec3 lit = shade(albedo, seenFromInside ? -N : N);
    // The inside of the enclosing sphere is the sky: it shines by itself, and
    // the lamp only adds to it. One lighting for both sides.
    vec3 colour = seenFromInside ? mix(albedo, lit, 0.25) : lit;
    gl_FragData[0] = vec4(colour, coc);
    gl_FragData[1] = gl_FragData[0];
}
