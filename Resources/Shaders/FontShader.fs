#version 330 core
// The glyph texture's red channel is the coverage; it becomes the text's alpha.
in vec2 fragTexCoord;

uniform sampler2D glyph;
uniform vec4 color;

out vec4 outColor;

void main()
{
    outColor = vec4(color.rgb, color.a * texture(glyph, fragTexCoord).r);
}
