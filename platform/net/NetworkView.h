#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace party {

class NetClient;

// Marks an object as networked: its id in the room, its owner, and the stream of its observers
// (the components on the same object that implement StreamObserver, in component order).
// Spawned objects get their view from NetClient::spawn. A scene view (the match controller's) is
// added by the scene with setSceneId(1..999) and belongs to the room's master client; outside a
// room it counts as the local client's.
class NetworkView final : public Component {
 public:
  void setSceneId(std::uint32_t id);

  std::uint32_t id() const { return id_; }
  bool isSceneView() const { return scene_; }
  bool isMine() const;
  // 0 when nobody owns it (a scene view outside a room).
  std::uint32_t ownerNumber() const;
  std::string ownerNickname() const;

  void OnCreate() override;
  void OnRemove() override;

 private:
  friend class NetClient;
  NetClient* client() const;

  std::uint32_t id_ = 0;
  std::uint32_t owner_ = 0;  // spawned views only
  bool scene_ = false;
};

}  // namespace party
