#version 330 core
in vec4 fragColor;
in vec2 fragTexCoord;

uniform sampler2D image;
uniform vec4 color;
uniform float alpha;

out vec4 outColor;

void main()
{
    vec4 texel = texture(image, fragTexCoord);
    outColor = texel * fragColor * color;
    outColor.a *= alpha;
}
