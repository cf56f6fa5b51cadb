#version 330 core
// The glyph texture's red channel is the coverage; it becomes the text's alpha.
// Callers give colours both as 0 to 1 and as 0 to 255, so the colour is clamped
// before the coverage scales its alpha.
in vec2 fragTexCoord;

uniform sampler2D glyph;
uniform vec4 color;

out vec4 outColor;

void main()
{
    vec4 clamped = clamp(color, 0.0, 1.0);
    outColor = vec4(clamped.rgb, clamped.a * texture(glyph, fragTexCoord).r);
}
