/*
 * Plays the desktop's notification service on a given bus and notes down what it is asked to show.
 * The constructor starts a thread that runs serve, which connects, registers the object, asks for
 * the name and then runs a GLib main loop; the constructor returns once serve has reported how
 * that went. Calls arrive in onCall on that thread and go through record into a list that received
 * copies, both under the mutex. The destructor ends the loop and joins the thread.
 */
#include "tests/platform/notify/FakeNotificationDaemon.h"

#include <chrono>
#include <thread>

namespace party::test {
namespace {

// GDBus checks incoming calls against this description before onCall sees them. The arguments of
// Notify must therefore stay in step with the format string that unpacks them there.
constexpr const char* kInterface = R"(<node>
  <interface name='org.freedesktop.Notifications'>
    <method name='Notify'>
      <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
      <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
    </method>
    <method name='GetCapabilities'><arg type='as' direction='out'/></method>
    <method name='GetServerInformation'>
      <arg type='s' direction='out'/><arg type='s' direction='out'/>
      <arg type='s' direction='out'/><arg type='s' direction='out'/>
    </method>
    <method name='CloseNotification'><arg type='u' direction='in'/></method>
  </interface>
</node>)";

// Gives an empty string when the hint is absent or is not a string. The "&s" format lends a
// pointer into the dictionary, and returning a std::string copies the text before the dictionary
// is released.
std::string hint(GVariant* hints, const char* key) {
  const char* value = nullptr;
  return g_variant_lookup(hints, key, "&s", &value) ? value : "";
}

void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
            GDBusMethodInvocation* call, gpointer self) {
  const std::string m = method;
  if (m == "Notify") {
    const char *app, *icon, *summary, *body;
    guint32 replaces = 0;
    gint32 timeout = 0;
    GVariant* actions = nullptr;
    GVariant* hints = nullptr;
    // The format has to cover the whole tuple, including the values that are not recorded. "&s"
    // strings are borrowed from params, while "@as" and "@a{sv}" hand over references that must be
    // released below.
    g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints, &timeout);
    static_cast<FakeNotificationDaemon*>(self)->record(
        {app, icon, summary, body, hint(hints, "image-path"), hint(hints, "x-party-icon-color")});
    g_variant_unref(actions);
    g_variant_unref(hints);
    g_dbus_method_invocation_return_value(call, g_variant_new("(u)", 1u));
  } else if (m == "GetCapabilities") {
    const gchar* caps[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
  } else if (m == "GetServerInformation") {
    g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
  } else {
    // The interface lets only CloseNotification reach this branch. It has no out arguments, so an
    // empty reply is right for it, and the caller is not left waiting.
    g_dbus_method_invocation_return_value(call, nullptr);
  }
}

// Runs as a source of the loop's own context; G_SOURCE_REMOVE makes it run once.
gboolean quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

FakeNotificationDaemon::FakeNotificationDaemon(const std::string& busAddress)
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
  // The thread starts only after the context and the loop exist, and takes its own copy of the
  // address.
  thread_ = std::thread([this, busAddress] { serve(busAddress); });
  std::unique_lock lock(mutex_);
  // The condition is checked before sleeping, so a serve that reports before this wait begins is
  // not missed. As ready_ is set before startDone_ under the same mutex, ready() can read it
  // without a lock afterwards.
  started_.wait(lock, [this] { return startDone_; });
}

FakeNotificationDaemon::~FakeNotificationDaemon() {
  // While serve holds the context, quit is queued there and runs inside the loop, even if the loop
  // has not started yet. The join must come before the unrefs, since serve uses both objects to
  // its end.
  g_main_context_invoke(context_, quit, loop_);
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

std::vector<ReceivedNotification> FakeNotificationDaemon::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void FakeNotificationDaemon::record(ReceivedNotification n) {
  std::lock_guard lock(mutex_);
  received_.push_back(std::move(n));
}

void FakeNotificationDaemon::serve(const std::string& address) {
  // Must come before the object is registered: GDBus delivers its method calls to the context that
  // is the thread's default at that moment.
  g_main_context_push_thread_default(context_);
  const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  guint object = 0;
  bool owner = false;
  if (bus) {
    GDBusInterfaceVTable vtable{};
    vtable.method_call = onCall;
    // Registered before the name is requested, so a client that finds the name also finds the
    // object. The this pointer comes back to onCall as self.
    object = g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                               this, nullptr, nullptr);
    // A daemon just gone holds the name until the bus has seen its connection close, which on a
    // loaded machine can come after this request: ask again until the name is free.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Answer 1 ends the loop as owner, 3 sleeps 10 ms and asks again until the 30 seconds are
    // over, and another answer or a failed call gives up at once.
    while (!owner && std::chrono::steady_clock::now() < patience) {
      GVariant* reply =
          g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (!reply) break;
      guint32 answer = 0;
      g_variant_get(reply, "(u)", &answer);
      g_variant_unref(reply);
      owner = answer == 1;  // the primary owner of the name
      if (answer != 3) break;  // 3: somebody else has it
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  {
    // Reached on failure too, with ready_ false; without it the constructor would wait for ever.
    std::lock_guard lock(mutex_);
    ready_ = owner;
    startDone_ = true;
  }
  started_.notify_all();
  if (owner) g_main_loop_run(loop_);
  if (object) g_dbus_connection_unregister_object(bus, object);
  g_dbus_node_info_unref(info);
  if (bus) {
    // The bus frees the name when the connection closes, which lets the next daemon take it.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
  }
  g_main_context_pop_thread_default(context_);
}

}  // namespace party::test
