#version 330 core
// One glyph quad: position and texture coordinates, two floats each.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;

uniform mat4 mvp;

out vec2 fragTexCoord;

void main()
{
    gl_Position = mvp * vec4(position, 0.0, 1.0);
    fragTexCoord = texCoord;
}
