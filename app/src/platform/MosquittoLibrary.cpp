/*
 * Loads libmosquitto at run time and hands out one shared table of its functions, or null when the
 * library or a needed function is missing. The first get runs load, which opens the library, fills
 * the table and initialises the library; later calls return the same pointer. Callers must check
 * for null before using the table.
 */
#include "platform/MosquittoLibrary.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <mutex>

Q_LOGGING_CATEGORY(lcMosquitto, "velmora.push.mqtt")

namespace {

// F is deduced from the table's member, so that member's declared type must match the library's C
// signature; the cast cannot check it.
template <typename F>
bool resolve(QLibrary& library, const char* name, F& function)
{
    function = reinterpret_cast<F>(library.resolve(name));
    if (!function)
        qCWarning(lcMosquitto) << "libmosquitto lacks" << name;
    return function != nullptr;
}

const MosquittoLibrary* load()
{
    static QLibrary library(QStringLiteral("mosquitto"), 1);
    static MosquittoLibrary api;
    if (!library.load()) {
        qCWarning(lcMosquitto) << "libmosquitto cannot be loaded:" << library.errorString();
        return nullptr;
    }
    // The chain stops at the first missing name, so the log names that one and the functions after
    // it are not looked up.
    const bool complete =
        resolve(library, "mosquitto_lib_init", api.lib_init) &&
        resolve(library, "mosquitto_lib_version", api.lib_version) &&
        resolve(library, "mosquitto_new", api.create) && resolve(library, "mosquitto_destroy", api.destroy) &&
        resolve(library, "mosquitto_username_pw_set", api.username_pw_set) &&
        resolve(library, "mosquitto_reconnect_delay_set", api.reconnect_delay_set) &&
        resolve(library, "mosquitto_connect_callback_set", api.connect_callback_set) &&
        resolve(library, "mosquitto_disconnect_callback_set", api.disconnect_callback_set) &&
        resolve(library, "mosquitto_message_callback_set", api.message_callback_set) &&
        resolve(library, "mosquitto_subscribe_callback_set", api.subscribe_callback_set) &&
        resolve(library, "mosquitto_tls_set", api.tls_set) &&
        resolve(library, "mosquitto_connect_async", api.connect_async) &&
        resolve(library, "mosquitto_loop_start", api.loop_start) &&
        resolve(library, "mosquitto_loop_stop", api.loop_stop) &&
        resolve(library, "mosquitto_disconnect", api.disconnect) &&
        resolve(library, "mosquitto_subscribe", api.subscribe) &&
        resolve(library, "mosquitto_strerror", api.strerror) &&
        resolve(library, "mosquitto_connack_string", api.connack_string);
    if (!complete)
        return nullptr;
    // The library must be initialised before clients are made, so this comes before the table is
    // handed out.
    api.lib_init();
    return &api;
}

} // namespace

const MosquittoLibrary* MosquittoLibrary::get()
{
    static std::once_flag once;
    static const MosquittoLibrary* loaded = nullptr;
    // Concurrent first callers wait here for a single load. A failure is remembered too: later
    // calls return null without trying again.
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}
