#pragma once
// The renderer's GLSL, written in the common part of GLSL 3.30 and GLSL ES 3.00 (the program
// adds the #version line). Two programs: meshes, instanced, lit by one directional light and
// ambient or unlit; and sprites (UI, text, particles, trails), textured and coloured per vertex.

#include <string_view>

namespace platform {

struct ShaderSources {
    /// Per instance: the model matrix, the normal matrix, the colour, the main texture's tiling
    /// and offset (xy, zw), and the gloss (x). Attribute locations are fixed so that buffers
    /// bind without lookups.
    static constexpr std::string_view meshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_mainTexSt;
layout(location = 12) in vec4 i_params;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_gloss;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    gl_Position = u_viewProjection * world;
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = a_uv * i_mainTexSt.xy + i_mainTexSt.zw;
    v_color = i_color;
    v_gloss = i_params.x;
}
)";

    static constexpr std::string_view meshFragment = R"(
uniform sampler2D u_mainTexture;
uniform bool u_lit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_gloss;
out vec4 fragColor;
void main() {
    vec4 color = texture(u_mainTexture, v_uv) * v_color;
    if (u_lit) {
        vec3 normal = normalize(v_normal);
        float facing = max(dot(normal, u_toLight), 0.0);
        vec3 halfway = normalize(u_toLight + normalize(u_cameraPosition - v_world));
        float highlight = pow(max(dot(normal, halfway), 0.0), 32.0) * v_gloss;
        color.rgb = color.rgb * (u_ambient + u_lightColor * facing) + u_lightColor * highlight;
    }
    fragColor = color;
}
)";

    static constexpr std::string_view spriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

    /// With u_shapeOnly the texture gives only the shape (its alpha), the vertex its colour:
    /// outlines drawn in the effect colour.
    static constexpr std::string_view spriteFragment = R"(
uniform sampler2D u_texture;
uniform bool u_shapeOnly;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec4 texel = texture(u_texture, v_uv);
    fragColor = u_shapeOnly ? vec4(v_color.rgb, v_color.a * texel.a) : texel * v_color;
}
)";
};

} // namespace platform
