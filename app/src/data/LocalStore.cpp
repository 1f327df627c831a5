/*
 * Holds a named store in memory, as values plus their JSON text, and saves it whole on flush.
 * Changes reach the backend only then.
 */
#include "data/LocalStore.h"

#include "platform/StoreBackend.h"

#include <utility>

LocalStore::LocalStore(StoreBackend& backend, QString name)
    : m_backend(backend)
    , m_name(std::move(name))
    , m_content(m_backend.load(m_name))
{
}

void LocalStore::set(const QString& key, const QJsonValue& value)
{
    m_content.insert(key, value);
    // The old text must go, or flush would write the previous value.
    m_texts.remove(key);
}

void LocalStore::set(const QString& key, const QJsonValue& value, JsonText::Piece text)
{
    m_content.insert(key, value);
    m_texts.insert(key, std::move(text));
}

void LocalStore::remove(const QString& key)
{
    m_content.remove(key);
    m_texts.remove(key);
}

bool LocalStore::flush()
{
    QList<std::pair<QString, QByteArrayView>> members;
    members.reserve(m_content.size());
    for (auto it = m_content.constBegin(); it != m_content.constEnd(); ++it) {
        // A key without text gets a null piece, filled once and reused by later flushes. The views
        // point into these bytes, so m_texts must keep them until the object is built.
        JsonText::Piece& text = m_texts[it.key()];
        if (text.isNull())
            text = JsonText::Piece(JsonText::of(it.value()));
        members.append({it.key(), text.view()});
    }
    return m_backend.save(m_name, JsonText::object(members));
}
