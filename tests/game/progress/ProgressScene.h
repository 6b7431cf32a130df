/*
 * Prepares the same starting point for each progress test: the services, then the controller, then
 * the interface parts it works on. The constructor fills these through settings(), shop() and
 * gallery(), which write into the controller's interface and so must run after it is created. At
 * the start nothing in the shop is unlocked, the first figure stands in front, and the volumes
 * agree with their sliders. Tests act through m and find the save file with savePath().
 */
#pragma once
// The match controller with the interface its shop, gallery and settings use, on an App with
// silent services: what the menus would hold, and nothing of a match.
#include <string>

#include "game/match/Multiplayer.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SistemaSalvataggio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/render/Renderer.h"
#include "tests/support/AppFixture.h"

namespace party::test {

class ProgressScene : public AppFixture {
 protected:
  ProgressScene() {
    app().add<Audio, SilentAudio>();
    app().add<Renderer>(glm::ivec2{1280, 720});
    app().add<Input>();
    NetClientOptions offline;
    // The transport must be in the options before the client is built from them; this one keeps
    // the tests off the network.
    offline.transport = makeOfflineTransport();
    app().add<NetClient>(app(), offline);
    m = &scene().create("Manager2").add<Multiplayer>();
    settings();
    shop();
    gallery();
  }

  // Puts a component on a new object of its own and passes the remaining arguments to the
  // component's constructor.
  template <class T, class... Args>
  T& element(const std::string& name, Args&&... args) {
    return scene().create(name).add<T>(std::forward<Args>(args)...);
  }
  SceneObject& object(const std::string& name, bool active = true) {
    SceneObject& o = scene().create(name);
    o.setActive(active);
    return o;
  }

  void settings() {
    Multiplayer::Imp& imp = m->interface().Impostazioni;
    // The numbers are the slider's lowest value, highest value and starting value; a final true
    // limits it to whole numbers.
    imp.SliderMusica = &element<Slider>("SliderMusica", 0.0f, 10.0f, 5.0f);
    imp.SliderSuoni = &element<Slider>("SliderSuoni", 0.0f, 10.0f, 5.0f);
    imp.SliderGrafica = &element<Slider>("SliderGrafica", 0.0f, 5.0f, 3.0f);
    imp.SliderPing = &element<Slider>("SliderPing", 0.0f, 1.0f, 0.0f, true);
    imp.SliderFPS = &element<Slider>("SliderFPS", 0.0f, 1.0f, 1.0f, true);
    imp.TestoPing = &object("TestoPing", false);
    m->interface().Audio.GestioneMusica = &object("GestioneMusica");
    // Half volume matches the slider's 5 of 10, so a test that expects no change can look for 0.5.
    m->interface().Audio.GestioneMusica->add<AudioSource>().setVolume(0.5f);
    for (int i = 0; i < 2; ++i) {
      AudioSource& effetto = element<AudioSource>("Effetto" + std::to_string(i));
      effetto.setVolume(0.5f);
      m->interface().Audio.EffettiSonori.push_back(&effetto);
    }
  }

  // Figures, names and flags share one index, so the three lists must keep the same length. The
  // names count from Skin0.
  void shop() {
    Multiplayer::Shopping& s = m->interface().Shop;
    s.PgSkin = &object("PgSkinShop");
    s.SoldiTotT = &element<UIText>("SoldiTotT");
    s.GemmeTotT = &element<UIText>("GemmeTotT");
    s.BottoneCompraOro = &element<Button>("BottoneCompraOro");
    s.BottoneCompraGemme = &element<Button>("BottoneCompraGemme");
    s.BottoneCompraOro->interactable = false;
    s.BottoneCompraGemme->interactable = false;
    for (int t = 0; t < 4; ++t) s.FxForziere.push_back(&object("Forziere" + std::to_string(t), false));
    for (int i = 0; i < kShopSkins; ++i) {
      s.Skin.push_back(&object("Vetrina" + std::to_string(i), false));
      s.NomiSkin.push_back("Skin" + std::to_string(i));
    }
    // The full length matters even with nothing unlocked: a record with any other number of flags
    // cannot be saved.
    s.SkinSbloccate.assign(kShopSkins, false);
    s.NomeSkinSbloccata = &element<UIText>("NomeSkinSbloccata");
    s.AvvisoOro = &object("AvvisoOro", false);
    s.AvvisoGemme = &object("AvvisoGemme", false);
  }

  // Lays out the row as it must look with figure 0 in front, since browsing starts from there.
  void gallery() {
    Multiplayer::Skins& g = m->interface().Skin;
    bloccata = makeMaterial("Bloccata", colors::grey);
    g.MateSkinSbloccata = makeMaterial("Sbloccata", colors::white);
    for (int i = 0; i < kGallerySkins; ++i) {
      SceneObject& figura = object("Figura" + std::to_string(i));
      // Figures stand 1.75 apart, so figure 2 starts at x = 3.5. Only the front one is drawn
      // forward to z = -0.5.
      figura.transform().localPosition = {1.75f * static_cast<float>(i), 0.0f, i == 0 ? -0.5f : 0.0f};
      g.PgSkin.push_back(&figura);
      // Figure 0 gets no entry because it is never locked. Entry k therefore belongs to figure k +
      // 1 and matches shop flag k.
      if (i > 0) g.PgSkinMat.push_back(&figura.add<MeshRenderer>(PrimitiveMesh::Capsule, bloccata));
      g.PgMenuPrincipale.push_back(&object("Menu" + std::to_string(i), false));
    }
    g.NomeSkin = &element<UIText>("NomeSkin", "Man");
    g.SkinSbloccateTesto = &element<UIText>("SkinSbloccateTesto");
    g.SkinSinistra = &element<Button>("SkinSinistra");
    // There is nothing to the left of the first figure, so this arrow starts disabled.
    g.SkinSinistra->interactable = false;
    g.SkinDestra = &element<Button>("SkinDestra");
    g.SelezionaSkin = &element<Button>("SelezionaSkin");
  }

  // Asks the save system for the path, so that tests and controller use the same file.
  std::filesystem::path savePath() { return SistemaSalvataggio::Percorso(app()); }

  // Points to a component that belongs to the scene; the fixture does not delete it.
  Multiplayer* m = nullptr;
  // The look of a locked figure, kept here so that tests can compare materials with it.
  MaterialPtr bloccata;
};

}  // namespace party::test
