/*
 * Carries one view's values as a typed list without names, so a reader has to ask in the order the
 * writer wrote. Writes append to written_, and reads go through next(), which moves on only when
 * the type fits. A stream serves one direction, and the checks enforce it.
 */
#include "platform/net/StateStream.h"

#include "platform/base/Check.h"

namespace party {

using wire::Value;
using wire::ValueType;

void StateStream::write(const Value& v) {
  check(writing_, "writing to a stream that is being read");
  written_.push_back(v);
}

void StateStream::writeBool(bool v) {
  write(Value::ofBool(v));
}
void StateStream::writeInt(std::int32_t v) {
  write(Value::ofInt(v));
}
void StateStream::writeFloat(float v) {
  write(Value::ofFloat(v));
}
void StateStream::writeVec3(const Vec3& v) {
  write(Value::ofVec3({v.x, v.y, v.z}));
}
void StateStream::writeQuat(const Quat& q) {
  write(Value::ofQuat({q.w, q.x, q.y, q.z}));
}

const Value* StateStream::next(ValueType type) {
  check(!writing_, "reading from a stream that is being written");
  // A mismatch is final: with an Int and a Float stored, asking for the Float first fails, and so
  // does every later read.
  if (ended_ || pos_ >= values_.size() || values_[pos_].type != type) {
    ended_ = true;
    return nullptr;
  }
  return &values_[pos_++];
}

bool StateStream::readBool(bool& out) {
  const Value* v = next(ValueType::Bool);
  // On failure out keeps its value, here and in the other reads.
  if (v) out = v->b;
  return v != nullptr;
}

bool StateStream::readInt(std::int32_t& out) {
  const Value* v = next(ValueType::Int);
  if (v) out = v->i;
  return v != nullptr;
}

bool StateStream::readFloat(float& out) {
  const Value* v = next(ValueType::Float);
  if (v) out = v->f[0];
  return v != nullptr;
}

bool StateStream::readVec3(Vec3& out) {
  const Value* v = next(ValueType::Vec3);
  if (v) out = Vec3(v->f[0], v->f[1], v->f[2]);
  return v != nullptr;
}

bool StateStream::readQuat(Quat& out) {
  const Value* v = next(ValueType::Quat);
  if (v) out = Quat(v->f[0], v->f[1], v->f[2], v->f[3]);
  return v != nullptr;
}

}  // namespace party
