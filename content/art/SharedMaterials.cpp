/*
 * Looks materials up by name in a table the App holds as a Service, adding table or entry when
 * missing.
 */
#include "content/art/SharedMaterials.h"

#include <unordered_map>

#include "platform/app/App.h"
#include "platform/app/Service.h"

namespace party::content {
namespace {

struct MaterialSet final : Service {
  std::unordered_map<std::string, MaterialPtr> byName;
};

}  // namespace

MaterialPtr sharedMaterial(App& app, const std::string& name, Color color, bool lit) {
  MaterialSet* set = app.find<MaterialSet>();
  if (!set) set = &app.add<MaterialSet>();
  // A new name inserts a null entry, which the reference lets the next line fill.
  MaterialPtr& m = set->byName[name];
  if (!m) m = makeMaterial(name, color, lit);
  return m;
}

}  // namespace party::content
