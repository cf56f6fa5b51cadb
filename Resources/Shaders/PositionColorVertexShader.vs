#version 330 core
// Untextured shapes (the "Plane" mesh), drawn in one colour.
layout(location = 0) in vec4 position;

uniform mat4 mvp;

void main()
{
    gl_Position = mvp * position;
}
