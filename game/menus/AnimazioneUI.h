#pragma once
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

class Multiplayer;

// The main menu's panels, opened and closed through the bools of the controller on its own
// object (the menu camera rig's, where the match sets "PartitaFinita"); also pays back half
// the price of a duplicate skin once the purchase result has been shown.
class AnimazioneUI : public Component {
 public:
  Ref<AnimationController> Animatore;
  Ref<Multiplayer> ManagerScript;

  void OnCreate() override;

  void CercaGiocatori() { set("Play", true); }
  void ArrestaRicerca() { set("Play", false); }
  void ApriImpostazioni() { set("Impostazioni", true); }
  void ChiudiImpostazioni() { set("Impostazioni", false); }
  void ApriClassifica() { set("Classifica", true); }
  void ChiudiClassifica() { set("Classifica", false); }
  void ApriCrediti() { set("Crediti", true); }
  void ChiudiCrediti() { set("Crediti", false); }
  void ApriShop() { set("Shop", true); }
  void ChiudiShop() { set("Shop", false); }
  void CompraSkin() { set("ShopCompra", true); }
  void CompraSkin2() { set("ShopCompra", false); }
  void ApriSkin() { set("Skin", true); }
  void ChiudiSkin() { set("Skin", false); }
  void ChiudiPartitaFinita() { set("PartitaFinita", false); }
  void VerificaSkinGiàPresa();

 private:
  void set(const char* parameter, bool value);
};

}  // namespace party
