#pragma once

#include <mosquitto.h>

// libmosquitto, loaded when the first push connection is made rather than with the app: it brings
// OpenSSL with it, whose loading would lengthen every start. Only the functions the desktop push client
// uses. Loading and resolving may run on any thread; the first call decides for the process.
struct MosquittoLibrary {
    int (*lib_init)();
    int (*lib_version)(int*, int*, int*);
    mosquitto* (*create)(const char*, bool, void*);
    void (*destroy)(mosquitto*);
    int (*username_pw_set)(mosquitto*, const char*, const char*);
    int (*reconnect_delay_set)(mosquitto*, unsigned int, unsigned int, bool);
    void (*connect_callback_set)(mosquitto*, void (*)(mosquitto*, void*, int));
    void (*disconnect_callback_set)(mosquitto*, void (*)(mosquitto*, void*, int));
    void (*message_callback_set)(mosquitto*, void (*)(mosquitto*, void*, const mosquitto_message*));
    void (*subscribe_callback_set)(mosquitto*, void (*)(mosquitto*, void*, int, int, const int*));
    int (*tls_set)(mosquitto*, const char*, const char*, const char*, const char*,
                   int (*)(char*, int, int, void*));
    int (*connect_async)(mosquitto*, const char*, int, int);
    int (*loop_start)(mosquitto*);
    int (*loop_stop)(mosquitto*, bool);
    int (*disconnect)(mosquitto*);
    int (*subscribe)(mosquitto*, int*, const char*, int);
    const char* (*strerror)(int);
    const char* (*connack_string)(int);

    // The library with every function resolved and initialised once, or nullptr when it cannot be loaded.
    static const MosquittoLibrary* get();
};
