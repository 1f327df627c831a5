#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

// The session's credentials (`loggedUser`, `passHash`), kept in the platform's secure store and never in
// the plain store. Where no secure store is reachable they live for the run only. Implemented in
// AppStateStore.cpp; only AppState's own sources include this.
//
// The save/clear helpers only persist: the caller keeps AppStateData (loggedUser, loggedIn, passHash)
// current. Writes complete later; a failed write is logged, never retried in the clear.

// Persists the service's user object (`id`, `jmeno`, `prijmeni`, `email`, `token`, `ids`).
void saveLoggedUser(const QJsonObject& user);
// Forgets the persisted user (logout).
void clearLoggedUser();
// Persists the MD5 digest of the password typed at the last e-mail login.
void savePassHash(const QString& digest);
// At start: moves credentials found in the plain store to the secure store, then reads both into
// AppStateData (loggedUser through AppState::jsonToUser, passHash) and calls done once.
void loadCredentials(std::function<void()> done);
