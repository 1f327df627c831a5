#pragma once

#include "data/types/User.h"

#include <QJsonValue>
#include <QString>

#include <optional>

struct Platform;

// The whole application state, as one static class. Its operations are grouped by theme, one source file
// each (AppState.cpp: platform and screen metrics; AppStateSession.cpp: the logged-in user; ...); the
// state itself is one struct (AppStateData) that tests reset between cases.
class AppState {
public:
    AppState() = delete;

    // Installs the device capabilities once, at start (tests install fakes and reset between cases).
    static void install(const Platform& platform);
    static const Platform& platform();
    // Forgets all state and the installed platform.
    static void reset();

    // Screen metrics. Layouts are designed for `defaultPPI` and multiplied by getScale().
    static constexpr double defaultPPI = 196;
    static double getScale();
    static int getStageHeight();
    static bool isIOS();

    // The logged-in user from the service's user object; nothing when it lacks `email`, `id` or `token`.
    static std::optional<User> jsonToUser(const QJsonValue& usr);
};
