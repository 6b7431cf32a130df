#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// The building blocks every level is made of. Positions are local to the parent.

// A static solid: a box collider on the object, its look on a child scaled to the size.
SceneObject& solidBox(SceneObject& parent, const std::string& name, Vec3 centre, Vec3 size, const MaterialPtr& look);
// A look without a collider.
SceneObject& decoration(SceneObject& parent, const std::string& name, Vec3 centre, Vec3 size, PrimitiveMesh mesh,
                        const MaterialPtr& look);
// A floor slab whose top is at y = top over the rectangle [min, max] on x and z.
SceneObject& floorSlab(SceneObject& parent, Vec3 min, Vec3 max, float top, const MaterialPtr& look);
// Four walls standing on y = 0 just outside the rectangle [min, max] on x and z.
void wallRing(SceneObject& parent, Vec3 min, Vec3 max, float height, const MaterialPtr& look);

// An empty marker object, turned by yaw degrees about the vertical axis.
SceneObject& marker(SceneObject& parent, const std::string& name, Vec3 at, float yawDegrees = 0.0f);
// "Spawn1".."Spawn4", each facing the point it is given to look at.
void spawnPoints(SceneObject& parent, const std::array<Vec3, 4>& at, Vec3 lookAt);
// "PosBot<first>", "PosBot<first+1>", ... at the given points.
void waypoints(SceneObject& parent, const std::vector<Vec3>& at, int first = 0);
// A 3 x 3 grid of waypoints "PosBot0".."PosBot8" over the rectangle [min, max] on x and z.
void waypointGrid(SceneObject& parent, Vec3 min, Vec3 max, float y = 0.0f);

// A trigger box tagged "CollisoreCaduta": an avatar that enters it has fallen.
SceneObject& fallVolume(SceneObject& parent, Vec3 centre, Vec3 size);
// A trigger box with the given name and tag.
SceneObject& triggerBox(SceneObject& parent, const std::string& name, const std::string& tag, Vec3 centre, Vec3 size);
// A spectator camera, switched off until the game needs it; it then outranks the avatars' cameras.
SceneObject& spectatorCamera(SceneObject& parent, Vec3 at, float pitchDegrees, float yawDegrees);
// The object's static colliders become a navigation surface whenever it is switched on.
void navigationSurface(SceneObject& object);
// The same for a part switched on only as its round starts: its navmesh is built now, on a worker.
void navigationSurfaceAhead(SceneObject& object);

// The colour scheme of one level.
struct LevelLook {
  MaterialPtr floor, wall, accent;
};
LevelLook levelLook(const std::string& level, Color floor, Color wall, Color accent);

}  // namespace party::content
