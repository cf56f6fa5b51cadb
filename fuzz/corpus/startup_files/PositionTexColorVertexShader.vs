#version 330 core
// Sprite quad: position, vertex colour and texture coordinates. The engine reads
// the declarations below by scanning this file; keep each on its own line, with
// single spaces and no qualifiers.
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 vertexColor;
layout(location = 2) in vec2 texCoord;

uniform mat4 mvp;
uniform vec4 src;

out vec4 fragColor;
out vec2 fragTexCoord;

void main()
{
    gl_Position = mvp * position;
    fragColor = vertexColor;
    // src is the source rectangle (x, y, width, height) in texture coordinates.
    fragTexCoord = src.xy + texCoord * src.zw;
}
