#version 120

// a_Vertex is bound to location 0, which aliases the immediate-mode
// glVertex position. The face colour comes from glColor through gl_Color.
attribute vec4 a_Vertex;

uniform mat4 modelview_matrix;
uniform mat4 projection_matrix;

varying vec3 v_objectPosition;
varying vec3 v_eyePosition;
varying vec4 v_colour;

void main()
{
    vec4 eyePosition = modelview_matrix * a_Vertex;
    v_objectPosition = a_Vertex.xyz;
    v_eyePosition = eyePosition.xyz;
    v_colour = gl_Color;
    gl_Position = projection_matrix * eyePosition;
}
