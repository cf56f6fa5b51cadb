// Editor entries of the transform and physics components: display names and
// the labels of their reflected fields. The other transform records, the
// quadtree area and the tags are not shown in the editor.
#include "kv/ecs/ComponentOps.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/Reflection.h"
#include "kv/physics/AABB.h"
#include "kv/physics/BC.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/transform/Transform.h"

namespace KV {

namespace {

using namespace COMPONENT;

// The box draws its own fields, under labels of their own.
void InspectAABB(const Entity& entity) {
    if (!HasComponent<AABB>(nullptr, entity)) {
        return;
    }
    AABB box = GetComponent<AABB>(entity);
    TypeErase::EditField(&box.HalfWidth, "Half Width");
    TypeErase::EditField(&box.HalfHeight, "Half Height");
    TypeErase::EditField(&box.PositionOffset, "Offset");
    SetComponent<AABB>(entity, box);
}

const ComponentEditorRegistration<Transform> transformEditor{
    "Transform",
    {{"Position", &Transform::position}, {"Rotation", &Transform::rotation}, {"Scale", &Transform::scale}}};

const ComponentEditorRegistration<LForce> linearForceEditor{"LinearForce",
                                                            {{"Linear Force", &LForce::LinearForce},
                                                             {"Entity ID", &LForce::EntityID},
                                                             {"Total Life Time", &LForce::TotalLifeTime},
                                                             {"Age", &LForce::age}}};

const ComponentEditorRegistration<PhyObjProperties> propertiesEditor{
    "PhyObjProperties",
    {{"Mass", &PhyObjProperties::Mass},
     {"Restitution", &PhyObjProperties::Restitution},
     {"Layer", &PhyObjProperties::Layer},
     {"Resolve Collisiion", &PhyObjProperties::ResolveCollisiion}}};

const ComponentEditorRegistration<Metrics> metricsEditor{"Metrics",
                                                         {{"TotalForce", &Metrics::TotalForce},
                                                          {"Acceleration", &Metrics::Acceleration},
                                                          {"Velocity", &Metrics::Velocity}}};

const ComponentEditorRegistration<AABB> boxEditor{"AABB", {}, &InspectAABB};

// The radius is labelled as the box's half width is.
const ComponentEditorRegistration<BC> circleEditor{
    "BC", {{"HalfWidth", &BC::Radius}, {"Position Offset", &BC::PositionOffset}}};

// `active` is not shown.
const ComponentEditorRegistration<ConstForce> constForceEditor{"Const Force",
                                                               {{"Linear Force", &ConstForce::LinearForce},
                                                                {"Total Life Time", &ConstForce::TotalLifeTime},
                                                                {"Age", &ConstForce::age}}};

} // namespace

} // namespace KV
