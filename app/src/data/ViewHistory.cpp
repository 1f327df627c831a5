#include "data/ViewHistory.h"

#include "data/AppState.h"
#include "data/LocalStore.h"
#include "platform/Platform.h"

#include <QJsonObject>

namespace {

const QString storeName = QStringLiteral("viewsHistory");
const QString viewsKey = QStringLiteral("views");

// Opened over the installed platform on each use: every change is flushed at once, so the device copy is
// the register, and nothing outlives a platform that tests replace.
LocalStore openStore()
{
    return LocalStore(*AppState::platform().store, storeName);
}

void record(const QString& view, bool shown)
{
    LocalStore store = openStore();
    QJsonObject views = store.get(viewsKey).toObject();
    views.insert(view, shown);
    store.set(viewsKey, views);
    store.flush();
}

} // namespace

bool ViewHistory::alreadyRegistered(const QString& view)
{
    return openStore().get(viewsKey).toObject().value(view).toBool(false);
}

void ViewHistory::registerView(const QString& view)
{
    record(view, true);
}

void ViewHistory::unregisterView(const QString& view)
{
    record(view, false);
}
