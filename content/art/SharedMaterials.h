#pragma once
#include <string>

#include "platform/render/Material.h"

namespace party {
class App;
}

namespace party::content {

// A material that every part of one App's content shares, made on first use. Kept per App: a
// function-local static would share one material, and every change to it, across the Apps of a
// process. The first request for a name gives its look.
MaterialPtr sharedMaterial(App& app, const std::string& name, Color color, bool lit = true);

}  // namespace party::content
