/*
 * Draws every entity's AABB as a single-colour wireframe plane, seen through the first camera
 * tagged CurrentCamera. OnCreate fetches the shader program id and the Plane mesh once. OnRender
 * switches polygon mode to lines, draws each box with its own model matrix, and switches back to
 * fill on both of its exits.
 */
#include "kv/physics/PhysicsDebugDrawSystem.h"

#include "kv/ecs/ComponentType.h"
#include "kv/physics/AABB.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ShaderProgram.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace KV {

using COMPONENT::AABB;
using COMPONENT::Camera;
using COMPONENT::WorldTransform;
using COMPONENT::TAG::CurrentCamera;

namespace {

// Indices into queries, matching the order of the emplace_back calls in OnCreate.
constexpr std::size_t kBoxes = 0;
constexpr std::size_t kCamera = 1;
// Vertex count drawn for each box from the Plane mesh.
constexpr GLsizei kPlaneVertices = 6;

} // namespace

void PhysicsDebugDrawSystem::OnCreate(std::uint32_t)
{
    group = 3;
    queries.emplace_back(EntityQuery{MakeComponentType<WorldTransform>(), MakeComponentType<AABB>()});
    queries.emplace_back(EntityQuery{MakeComponentType<Camera>(), MakeComponentType<CurrentCamera>()});

    ResourceManager& resources = ResourceManager::Instance();
    // If no program is found, program is not set here, and OnRender draws nothing while it is 0.
    if (const ShaderProgram* linked = resources.GetShaderProgram(kVertexShader, kFragmentShader))
        program = linked->GetId();
    planeVao = resources.GetMeshVao("Plane");
}

void PhysicsDebugDrawSystem::OnRender()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const EntityQuery& boxQuery = queries[kBoxes];
    const std::vector<Camera> cameras = queries[kCamera].GetComponents<Camera>();
    // Polygon mode is reset before this early return too, so later drawing is not left in
    // wireframe.
    if (boxQuery.GetEntities().empty() || cameras.empty() || program == 0 || planeVao == 0)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        return;
    }

    const std::vector<AABB> boxes = boxQuery.GetComponents<AABB>();
    const std::vector<WorldTransform> transforms = boxQuery.GetComponents<WorldTransform>();
    const glm::mat4 viewProjection = cameras.front().GetProjectionMatrix() * cameras.front().GetViewMatrix();

    glUseProgram(program);
    glBindVertexArray(planeVao);
    // Uniform locations are looked up once per frame, and the colour is the same for every box.
    const GLint color = glGetUniformLocation(program, "color");
    if (color >= 0)
        glUniform4f(color, 0.0f, 1.0f, 0.0f, 1.0f);
    const GLint mvpLocation = glGetUniformLocation(program, "mvp");

    // Boxes and transforms are paired by position, and the shorter list bounds the loop.
    for (std::size_t i = 0; i < boxes.size() && i < transforms.size(); ++i)
    {
        const KMFLOAT3& p = transforms[i].position;
        const KMFLOAT3& r = transforms[i].rotation;
        const AABB& box = boxes[i];

        // x mirrored, as in every local-to-world matrix; angles used as stored.
        glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(-(p.x + box.PositionOffset.x),
                                                                      p.y + box.PositionOffset.y, p.z));
        // PositionOffset is added to x and y but not z. Example: x 2 with offset 0.5 is placed at
        // -2.5. The rotations then apply Y, X and negated Z in that order.
        model = glm::rotate(model, r.y, glm::vec3(0.0f, 1.0f, 0.0f));
        model = glm::rotate(model, r.x, glm::vec3(1.0f, 0.0f, 0.0f));
        model = glm::rotate(model, -r.z, glm::vec3(0.0f, 0.0f, 1.0f));
        // The plane is scaled to the full box size, twice each half size (HalfWidth 1.5 gives
        // width 3), and kept thin in z.
        model = glm::scale(model, glm::vec3(2.0f * box.HalfWidth, 2.0f * box.HalfHeight, 0.01f));

        const glm::mat4 mvp = viewProjection * model;
        if (mvpLocation >= 0)
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
        glDrawArrays(GL_TRIANGLES, 0, kPlaneVertices);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace KV
