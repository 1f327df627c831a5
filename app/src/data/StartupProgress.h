#pragma once

#include <QObject>

// What the screens hear of the start-up loads: the waiting screen moves on when they are done, and the home
// screen follows a start from the stored catalogue while the service cannot be reached.
class StartupProgress : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // A start-up load completed and with it every one of them (AppState::ready() is true).
    void loadsDone();
    // AppState::offline() changed; when it turns false the stored catalogue has just been replaced.
    void offlineChanged();
    // The stored login has been read at start (AppState::credentialsPending() turned false).
    void credentialsLoaded();
};
