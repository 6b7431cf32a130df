#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace party {

// Going to the background takes the player off the room service and, during one hour of the
// day (UTC), leaves a reminder to come back two seconds later; starting or coming back cancels
// every reminder still waiting.
class Notifiche : public Component {
 public:
  static constexpr float kRitardo = 2.0f;

  std::int32_t OrarioNotifica = -1;  // no hour: never reminds
  std::string TitoloNotOrario;
  std::string ContenutoNotOrario;

  void OnCreate() override;
  void OnPause(bool paused) override;

 private:
  void cancelReminders();
  void leaveRoomService();
  void remind();
};

}  // namespace party
