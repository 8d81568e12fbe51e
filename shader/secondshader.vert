#version 120
// Depth-of-field pass: one full-screen quad given in clip space.

uniform mat4 modelview_matrix;
uniform mat4 projection_matrix;

varying vec2 v_colourCoord;
varying vec2 v_lensCoord;

void main()
{
    v_colourCoord = gl_MultiTexCoord0.st;
    v_lensCoord = gl_MultiTexCoord1.st;
    gl_Position = projection_matrix * modelview_matrix * gl_Vertex;
}
