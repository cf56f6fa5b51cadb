uniform mat4 uModel;
uniform  vec4 bad;
// a uniform in a comment
uniform float last