#pragma once
#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/net/NetworkView.h"
#include "platform/net/StateStream.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace party {

class Multiplayer;

// The ball of the bases level. Running into base N makes it slot N's ball; its owner (the match
// owner) keeps the owning slot and scores it every half second. Every client plays the change's
// sound and effect on contact and colours its copy from the streamed flags.
class Palla : public Component, public StreamObserver {
 public:
  Ref<Multiplayer> ManagerScript;
  std::array<MaterialPtr, 4> Colore;
  std::array<bool, 4> PuntoPg{};
  std::array<TemplateRef, 4> Fx;  // spawned as local copies
  Ref<AudioSource> Suono;
  float ConteggioPunti = 0.0f;
  Ref<NetworkView> VistaRete;

  static constexpr float kPointSeconds = 0.5f;
  static constexpr float kFxHeight = 0.25f;

  void OnCreate() override;
  void OnContactBegin(const Contact& contact) override;
  void OnContactStay(const Contact& contact) override;
  void OnFrame() override;
  void OnStreamTick(StateStream& stream, const TickInfo& info) override;

 private:
  bool ownedHere() const;
  void showOwnerColour() const;
};

}  // namespace party
