/*
 * Ties a view to the NetClient of its App and answers who owns it. A scene view registers itself
 * in OnCreate, so setSceneId has to come first; a spawned one is entered by NetClient::track. Both
 * sign off in OnRemove.
 */
#include "platform/net/NetworkView.h"

#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/base/Check.h"

namespace party {

NetClient* NetworkView::client() const {
  return scene().hasApp() ? app().find<NetClient>() : nullptr;
}

void NetworkView::setSceneId(std::uint32_t id) {
  check(wire::isSceneView(id), "a scene view id is 1 to 999");
  check(!created(), "a scene view gets its id before its creation");
  scene_ = true;
  id_ = id;
}

void NetworkView::OnCreate() {
  if (NetClient* c = scene_ ? client() : nullptr) c->registerSceneView(*this);
}

void NetworkView::OnRemove() {
  if (NetClient* c = client()) c->viewRemoved(*this);
}

bool NetworkView::isMine() const {
  const NetClient* c = client();
  // Without a client a scene view still counts as local, and a spawned one does not.
  if (!c) return scene_;
  if (scene_) return !c->inRoom() || c->isMasterClient();
  return c->inRoom() && owner_ == c->localPlayer().number;
}

std::uint32_t NetworkView::ownerNumber() const {
  const NetClient* c = client();
  return c ? c->ownerOf(*this) : 0;
}

std::string NetworkView::ownerNickname() const {
  const NetClient* c = client();
  const NetPlayer* p = c ? c->player(ownerNumber()) : nullptr;
  return p ? p->nickname : std::string();
}

}  // namespace party
