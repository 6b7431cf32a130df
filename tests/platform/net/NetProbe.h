#pragma once
// A stream observer for tests: writes a fixed list of values when it owns the view, and on the other
// clients reads the types it expects, keeping what the last tick gave.
#include <vector>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/scene/SceneObject.h"

namespace party::test {

inline void writeValue(StateStream& s, const wire::Value& v) {
  switch (v.type) {
    case wire::ValueType::Bool:
      s.writeBool(v.b);
      break;
    case wire::ValueType::Int:
      s.writeInt(v.i);
      break;
    case wire::ValueType::Float:
      s.writeFloat(v.f[0]);
      break;
    case wire::ValueType::Vec3:
      s.writeVec3(Vec3(v.f[0], v.f[1], v.f[2]));
      break;
    case wire::ValueType::Quat:
      s.writeQuat(Quat(v.f[0], v.f[1], v.f[2], v.f[3]));
      break;
  }
}

inline bool readValue(StateStream& s, wire::ValueType type, wire::Value& out) {
  switch (type) {
    case wire::ValueType::Bool: {
      bool b = false;
      if (!s.readBool(b)) return false;
      out = wire::Value::ofBool(b);
      return true;
    }
    case wire::ValueType::Int: {
      std::int32_t i = 0;
      if (!s.readInt(i)) return false;
      out = wire::Value::ofInt(i);
      return true;
    }
    case wire::ValueType::Float: {
      float f = 0;
      if (!s.readFloat(f)) return false;
      out = wire::Value::ofFloat(f);
      return true;
    }
    case wire::ValueType::Vec3: {
      Vec3 v;
      if (!s.readVec3(v)) return false;
      out = wire::Value::ofVec3({v.x, v.y, v.z});
      return true;
    }
    case wire::ValueType::Quat: {
      Quat q;
      if (!s.readQuat(q)) return false;
      out = wire::Value::ofQuat({q.w, q.x, q.y, q.z});
      return true;
    }
  }
  return false;
}

struct NetProbe : Component, StreamObserver {
  std::vector<wire::Value> toWrite;
  std::vector<wire::ValueType> expect;
  std::vector<wire::Value> lastRead;
  std::vector<std::int32_t> firstInts;  // the first int of every tick read, in arrival order
  int ticksRead = 0;
  bool lastEnded = false;
  TickInfo lastInfo;

  void OnStreamTick(StateStream& s, const TickInfo& info) override {
    if (s.isWriting()) {
      for (const auto& v : toWrite) writeValue(s, v);
      return;
    }
    ++ticksRead;
    lastInfo = info;
    lastRead.clear();
    for (wire::ValueType t : expect) {
      wire::Value v;
      if (!readValue(s, t, v)) break;
      lastRead.push_back(v);
    }
    for (const auto& v : lastRead)
      if (v.type == wire::ValueType::Int) {
        firstInts.push_back(v.i);
        break;
      }
    lastEnded = s.ended();
  }
};

inline std::vector<wire::ValueType> typesOf(const std::vector<wire::Value>& values) {
  std::vector<wire::ValueType> out;
  for (const auto& v : values) out.push_back(v.type);
  return out;
}

// Templates "Avatar" and "Crate" with a probe, and "Manager2" holding scene view 1 with a probe.
inline void probeScene(App& app) {
  for (const char* name : {"Avatar", "Crate"})
    app.scene().addTemplate(name, [](SceneObject& root) { root.add<NetProbe>(); });
  SceneObject& manager = app.scene().create("Manager2");
  manager.add<NetworkView>().setSceneId(1);
  manager.add<NetProbe>();
}

}  // namespace party::test
