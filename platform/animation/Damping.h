#pragma once

namespace party {

// Moves current toward target like a critically damped spring that settles in about
// dampTime seconds; velocity carries the motion from one call to the next. Never overshoots.
float dampToward(float current, float target, float& velocity, float dampTime, float deltaTime);

}  // namespace party
