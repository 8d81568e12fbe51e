#version 120

// Columns of lightDir: light position (eye space), ambient, diffuse, specular.
uniform mat4 modelview_matrix;
uniform mat4 lightDir;

varying vec3 v_objectPosition;
varying vec3 v_eyePosition;
varying vec4 v_colour;

const float shininess = 24.0;
const float specularStrength = 0.25;

// The geometry carries no normals. On a box centred at the origin the face a
// point lies on is the axis of its largest coordinate.
vec3 objectFaceNormal(vec3 p)
{
    vec3 a = abs(p);
    if (a.x >= a.y && a.x >= a.z)
        return vec3(sign(p.x), 0.0, 0.0);
    if (a.y >= a.z)
        return vec3(0.0, sign(p.y), 0.0);
    return vec3(0.0, 0.0, sign(p.z));
}

void main()
{
    vec3 toViewer = normalize(-v_eyePosition);
    vec3 normal = normalize(mat3(modelview_matrix) * objectFaceNormal(v_objectPosition));
    // Lit from whichever side is seen, inside faces included.
    if (dot(normal, toViewer) < 0.0)
        normal = -normal;

    vec4 lightPosition = lightDir[0];
    vec3 toLight = normalize(lightPosition.xyz - v_eyePosition * lightPosition.w);
    float diffuseTerm = max(dot(normal, toLight), 0.0);
    float specularTerm = 0.0;
    if (diffuseTerm > 0.0)
        specularTerm = pow(max(dot(normal, normalize(toLight + toViewer)), 0.0), shininess);

    vec3 colour = v_colour.rgb * (lightDir[1].rgb + lightDir[2].rgb * diffuseTerm)
                + lightDir[3].rgb * specularTerm * specularStrength;
    gl_FragColor = vec4(min(colour, vec3(1.0)), v_colour.a);
}
