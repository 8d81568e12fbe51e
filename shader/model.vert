#version 120

// The model viewer: positions, normals, texture coordinates, RGBA colours
// and colour map coordinates at locations 0, 1, 2, 4 and 5, as the vertex
// buffer set feeds them.
attribute vec3 Vertex;
attribute vec3 Normal;
attribute vec2 TexCoord;
attribute vec4 Color;
attribute vec2 MapCoordinate;

// A rotation plus a translation: its upper 3x3 also turns normals.
uniform mat4 modelview_matrix;
uniform mat4 projection_matrix;

varying vec3 v_eyePosition;
varying vec3 v_eyeNormal;
varying vec2 v_texCoord;
varying vec4 v_colour;
varying vec2 v_mapCoordinate;

void main()
{
    vec4 eyePosition = modelview_matrix * vec4(Vertex, 1.0);
    v_eyePosition = eyePosition.xyz;
    v_eyeNormal = mat3(modelview_matrix) * Normal;
    // PLY files count t upwards from the image's bottom row; the texture
    // holds the image's top row at t = 0.
    v_texCoord = vec2(TexCoord.s, 1.0 - TexCoord.t);
    v_colour = Color;
    v_mapCoordinate = MapCoordinate;
    gl_Position = projection_matrix * eyePosition;
}
