/*
 * Keeps each entity's LocalToWorld matrix and WorldTransform in step with its Transform and links
 * children to parents. OnCreate registers the components and builds the queries, whose positions
 * in `queries` must match the Query enumeration used to index them. OnUpdate runs six steps in a
 * fixed order: give bare Transform entities their matrix components, compose root matrices, freeze
 * static roots, turn Attach requests into parent links, move attached children with their parents,
 * and give parented but unattached entities one matrix before dropping their links. Additions and
 * removals go through `commands`, not straight to the entity manager.
 */
#include "kv/transform/TransformSystem.h"

#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToParent.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/MathConversions.h"
#include "kv/transform/Parent.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformHierarchy.h"
#include "kv/transform/TransformMath.h"
#include "kv/transform/TransformTags.h"
#include "kv/transform/WorldTransform.h"

namespace KV {

using namespace COMPONENT;
using namespace TAG;

namespace {

// Hands the Transform's position, rotation and scale, converted to glm, to ComposeLocalToWorld.
glm::mat4 Compose(const Transform& t) {
    return ComposeLocalToWorld(ToGlm(t.position), ToGlm(t.rotation), ToGlm(t.scale));
}

} // namespace

void TransformSystem::OnCreate(std::uint32_t) {
    group = 2;
    priority = 0;

    // Only Transform is registered Saved; every other component here, matrices, tags and links
    // alike, is NotSaved.
    entityManager->RegisterComponent<Transform>(ComponentForm::Saved);
    entityManager->RegisterComponent<WorldTransform>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<Static>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<FrozenPending>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<Frozen>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<LocalToWorld>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<Attach>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<Attached>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<Parent>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<LocalToParent>(ComponentForm::NotSaved);

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<Transform>(), With<WorldTransform>(), With<LocalToWorld>(), Without<Static>(),
                                  Without<LocalToParent>(), Without<Attached>(), Without<Parent>()});
    // Static roots leave this query once they carry FrozenPending, so they stop being composed as
    // soon as that tag is applied.
    queries.push_back(EntityQuery{With<Transform>(), With<WorldTransform>(), With<LocalToWorld>(), With<Static>(),
                                  Without<LocalToParent>(), Without<Attached>(), Without<Parent>(), Without<Frozen>(),
                                  Without<FrozenPending>()});
    // Entities marked FrozenPending but not yet Frozen; excluding Frozen keeps each from being
    // tagged again.
    queries.push_back(EntityQuery{With<FrozenPending>(), Without<Frozen>()});
    queries.push_back(EntityQuery{With<Attach>()});
    // Attached children: entities with both matrix components plus Parent, LocalToParent and
    // Attached, as CarryOutAttachRequests leaves them.
    queries.push_back(EntityQuery{With<Transform>(), With<WorldTransform>(), With<LocalToWorld>(),
                                  With<LocalToParent>(), With<Parent>(), With<Attached>()});
    queries.push_back(EntityQuery{With<Parent>(), With<LocalToWorld>(), With<LocalToParent>(), Without<Attached>()});
    // Transform entities that have neither matrix component nor any parent link;
    // AddMissingMatrices gives them the matrices.
    queries.push_back(EntityQuery{With<Transform>(), Without<WorldTransform>(), Without<LocalToWorld>(),
                                  Without<LocalToParent>(), Without<Attached>(), Without<Parent>()});
}

void TransformSystem::OnUpdate() {
    AddMissingMatrices();
    ComposeRoots();
    FreezeStatics();
    CarryOutAttachRequests();
    FollowParents();
    PlaceUnderParents();
}

void TransformSystem::AddMissingMatrices() {
    // Both components start default-constructed; ComposeRoots fills them once the entity matches a
    // root query.
    for (const Entity entity : queries[WithoutMatrices].GetEntities()) {
        commands.AddComponent<LocalToWorld>(entity, LocalToWorld());
        commands.AddComponent<WorldTransform>(entity, WorldTransform());
    }
}

void TransformSystem::ComposeRoots() {
    // Free roots are composed every step; static roots once, then marked to freeze.
    for (const Query which : {FreeRoots, StaticRoots}) {
        EntityQuery& query = queries[which];
        // Results go into fresh vectors indexed like the query's entities and are written back
        // with one SetComponents call per component type.
        const std::vector<Transform> transforms = query.GetComponents<Transform>();
        std::vector<LocalToWorld> matrices(transforms.size());
        std::vector<WorldTransform> placements(transforms.size());
        for (std::size_t i = 0; i < transforms.size(); ++i) {
            const Transform& t = transforms[i];
            matrices[i].matrix = ToKm(Compose(t));
            placements[i] = WorldTransform(t.position, t.rotation, t.scale);
            if (which == StaticRoots)
                commands.AddComponent<FrozenPending>(query.GetEntities()[i], FrozenPending());
        }
        query.SetComponents(matrices);
        query.SetComponents(placements);
    }
}

void TransformSystem::FreezeStatics() {
    // FrozenPending is left in place; it is Frozen that takes the entity out of this query.
    for (const Entity entity : queries[Freezing].GetEntities()) {
        commands.AddComponent<Frozen>(entity, Frozen());
    }
}

void TransformSystem::CarryOutAttachRequests() {
    EntityQuery& query = queries[AttachRequests];
    // Requests are read as copies; entity i of the query carries request i.
    const std::vector<Attach> requests = query.GetComponents<Attach>();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Attach& request = requests[i];
        // A request whose ends are not ready yet waits for a later step.
        const bool ready = entityManager->IsAlive(request.parent) &&
                           entityManager->HasComponent<LocalToWorld>(request.parent) &&
                           entityManager->IsAlive(request.child) &&
                           entityManager->HasComponent<LocalToWorld>(request.child);
        if (!ready) {
            continue;
        }
        // When the parent's matrix is singular, InverseMatrix gives the identity and toParent is
        // simply the child's current matrix.
        const glm::mat4 parentMatrix = ToGlm(entityManager->GetComponent<LocalToWorld>(request.parent).matrix);
        const glm::mat4 childMatrix = ToGlm(entityManager->GetComponent<LocalToWorld>(request.child).matrix);
        // Multiplied back by the parent's matrix in FollowParents, this gives the
        // child the very matrix it had when it was attached.
        const glm::mat4 toParent = childMatrix * InverseMatrix(parentMatrix);

        commands.AddComponent<Attached>(request.child, Attached());
        commands.AddComponent<Parent>(request.child, Parent(request.parent));
        commands.AddComponent<LocalToParent>(request.child, LocalToParent(ToKm(toParent)));
        // The entity carrying the request is removed once its links are queued.
        commands.RemoveEntity(query.GetEntities()[i]);
    }
}

void TransformSystem::FollowParents() {
    EntityQuery& query = queries[AttachedChildren];
    const std::vector<Entity>& children = query.GetEntities();
    const std::vector<Transform> transforms = query.GetComponents<Transform>();
    const std::vector<Parent> parents = query.GetComponents<Parent>();
    const std::vector<LocalToParent> toParents = query.GetComponents<LocalToParent>();
    // Matrices and placements start as the current values, so a child removed below writes back
    // what it already had.
    std::vector<LocalToWorld> matrices = query.GetComponents<LocalToWorld>();
    std::vector<WorldTransform> placements = query.GetComponents<WorldTransform>();

    EntityManager& entities = *entityManager;
    // Gives AccumulateAncestors an ancestor's Transform and its own parent, if any, or nothing
    // when the ancestor is dead.
    const auto lookup = [&entities](Entity ancestor) -> std::optional<AncestorLink> {
        if (!entities.IsAlive(ancestor)) {
            return std::nullopt;
        }
        AncestorLink link{entities.GetComponent<Transform>(ancestor), std::nullopt};
        if (entities.HasComponent<Parent>(ancestor)) {
            link.parent = entities.GetComponent<Parent>(ancestor).parent;
        }
        return link;
    };

    for (std::size_t i = 0; i < children.size(); ++i) {
        const Entity parent = parents[i].parent;
        // The placement is computed before the parent is checked but kept only when the parent is
        // alive and has a matrix.
        const WorldTransform placement = AccumulateAncestors(children[i], transforms[i], parent, lookup, visited);
        if (entities.IsAlive(parent) && entities.HasComponent<LocalToWorld>(parent)) {
            // Parents of parents are read as written in the previous step.
            const glm::mat4 parentMatrix = ToGlm(entities.GetComponent<LocalToWorld>(parent).matrix);
            // Example: attached while the parent's matrix was P, the child's toParent is C *
            // inverse(P); after the parent moves to P2, the child gets C * inverse(P) * P2.
            matrices[i].matrix = ToKm(ToGlm(toParents[i].matrix) * parentMatrix);
            placements[i] = placement;
        } else {
            // The parent is gone: the child goes with it.
            commands.RemoveEntity(children[i]);
        }
    }
    query.SetComponents(matrices);
    query.SetComponents(placements);
}

void TransformSystem::PlaceUnderParents() {
    // Each entity here is resolved once: its Parent and LocalToParent are removed, so it leaves
    // this query and its LocalToWorld is no longer updated here.
    EntityQuery& query = queries[ParentedUnattached];
    const std::vector<Entity>& entities = query.GetEntities();
    const std::vector<Parent> parents = query.GetComponents<Parent>();
    const std::vector<LocalToParent> toParents = query.GetComponents<LocalToParent>();
    std::vector<LocalToWorld> matrices(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // The identity when the parent is gone or has no matrix.
        const glm::mat4 parentMatrix = ToGlm(entityManager->GetComponent<LocalToWorld>(parents[i].parent).matrix);
        matrices[i].matrix = ToKm(ToGlm(toParents[i].matrix) * parentMatrix);
        // The links are dropped only after the matrix is computed from them; Attached entities
        // never match this query, so FollowParents keeps theirs.
        commands.RemoveComponent<LocalToParent>(entities[i]);
        commands.RemoveComponent<Parent>(entities[i]);
    }
    query.SetComponents(matrices);
}

} // namespace KV
