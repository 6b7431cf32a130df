#pragma once

namespace party {
class Scene;
}

namespace party::content {

// A host has no screen: the interface's own touches (a lit draw icon, the seat marks, medal
// colours, the settings' captions) would run for nobody there. What the match writes or reads
// stays as it is.
void leaveOutScreenTouches(Scene& scene);

}  // namespace party::content
