#version 120
// Scene pass: carries the eye-space position and normal to the fragment stage.

attribute vec3 a_Vertex;
attribute vec2 a_TexCoord0;
attribute vec3 a_Normal;

uniform mat4 modelview_matrix;
uniform mat4 projection_matrix;
uniform mat4 normal_matrix;

varying vec3 v_eyePosition;
varying vec3 v_eyeNormal;
varying vec2 v_texCoord;

void main()
{
    vec4 eyePosition = modelview_matrix * vec4(a_Vertex, 1.0);
    v_eyePosition = eyePosition.xyz;
    v_eyeNormal = (normal_matrix * vec4(a_Normal, 0.0)).xyz;
    v_texCoord = a_TexCoord0;
    gl_Position = projection_matrix * eyePosition;
}
