#include <array>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "game/minigames/Bomba.h"
#include "game/minigames/Corona.h"
#include "game/minigames/Palla.h"
#include "platform/net/StateStream.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// The crown, the bomb and the ball stream alike: the four holder flags in slot order, then (crown
// and bomb) the protection flag; written on the match owner, read into the same fields elsewhere.
struct Holder {
  const char* templateName;
  StreamObserver& (*stream)(SceneObject&);
  std::array<bool, 4>& (*flags)(SceneObject&);
  bool* (*protection)(SceneObject&);  // null where the object has none
};

template <class T>
StreamObserver& observer(SceneObject& o) {
  return *o.get<T>();
}
template <class T, std::array<bool, 4> T::*Flags>
std::array<bool, 4>& flagsOf(SceneObject& o) {
  return o.get<T>()->*Flags;
}
template <class T>
bool* protectionOf(SceneObject& o) {
  return &o.get<T>()->Invulnerabile;
}
bool* noProtection(SceneObject&) {
  return nullptr;
}

const Holder kCrown{"Corona", observer<Corona>, flagsOf<Corona, &Corona::CoronaPresaPg>, protectionOf<Corona>};
const Holder kBomb{"Bomba", observer<Bomba>, flagsOf<Bomba, &Bomba::BombaPg>, protectionOf<Bomba>};
const Holder kBall{"Palla", observer<Palla>, flagsOf<Palla, &Palla::PuntoPg>, noProtection};

// The three spawned on the match owner, apart from each other and from the seats.
class HolderStreams : public test::SeatedRoom {
 protected:
  HolderStreams() {
    float x = -10.0f;
    for (const Holder* h : {&kCrown, &kBomb, &kBall}) {
      spawnOnOwner(h->templateName, {x, -50, 0});
      x += 10.0f;
    }
  }
  SceneObject& on(int client, const Holder& h) { return *copyOn(client, h.templateName); }
};

TEST_F(HolderStreams, TheOwnersFlagsReachEveryCopy) {
  const std::array<bool, 4> flags{false, true, false, true};
  for (const Holder* h : {&kCrown, &kBomb, &kBall}) {
    h->flags(on(owner(), *h)) = flags;
    if (bool* p = h->protection(on(owner(), *h))) *p = true;
  }
  ticks();
  for (const Holder* h : {&kCrown, &kBomb, &kBall})
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << h->templateName << " on client " << i);
      EXPECT_EQ(h->flags(on(i, *h)), flags);
      if (const bool* p = h->protection(on(i, *h))) {
        EXPECT_TRUE(*p);
      }
    }
}

TEST_F(HolderStreams, ATickWithAValueOfAnotherTypeStopsAtThatValue) {
  struct Case {
    const Holder& holder;
    std::vector<bool> before;  // the bools read before the value of the wrong type
    std::function<void(StateStream&)> wrong;
    std::array<bool, 4> flags;  // as read; the protection flag is never reached
  };
  const Case cases[] = {
      {kCrown, {true}, [](StateStream& s) { s.writeInt(1); }, {true, false, false, false}},
      {kCrown, {true, true, true, true}, [](StateStream& s) { s.writeInt(1); }, {true, true, true, true}},
      {kBomb, {false, false, true}, [](StateStream& s) { s.writeFloat(1.0f); }, {false, false, true, false}},
      {kBomb, {}, [](StateStream& s) { s.writeQuat(Quat(1, 0, 0, 0)); }, {false, false, false, false}},
      {kBall,
       {true},
       [](StateStream& s) {
         s.writeVec3({1, 1, 1});
       },
       {true, false, false, false}},
      {kBall, {false, true, false}, [](StateStream& s) { s.writeInt(2); }, {false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.holder.templateName << " after " << c.before.size() << " values");
    SceneObject& copy = on(other(), c.holder);
    c.holder.flags(copy) = {};
    if (bool* p = c.holder.protection(copy)) *p = false;
    StateStream written = StateStream::forWriting();
    for (const bool b : c.before) written.writeBool(b);
    c.wrong(written);
    for (int k = 0; k < 5; ++k) written.writeBool(true);  // none of these may be read
    StateStream in = StateStream::forReading(written.written());
    c.holder.stream(copy).OnStreamTick(in, TickInfo{});
    EXPECT_EQ(c.holder.flags(copy), c.flags);
    if (const bool* p = c.holder.protection(copy)) {
      EXPECT_FALSE(*p);
    }
  }
}

}  // namespace
}  // namespace party
