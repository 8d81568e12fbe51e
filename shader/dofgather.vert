#version 120
// Half-resolution gather of the depth of field: one full-screen quad given in
// clip space, with the full-resolution image's coordinates in set 0.

varying vec2 v_colourCoord;

void main()
{
    v_colourCoord = gl_MultiTexCoord0.st;
    gl_Position = gl_Vertex;
}
