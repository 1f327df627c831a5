#include "data/LocalStore.h"

#include "platform/StoreBackend.h"

LocalStore::LocalStore(StoreBackend& backend, QString name)
    : m_backend(backend)
    , m_name(std::move(name))
    , m_content(m_backend.load(m_name))
{
}

bool LocalStore::flush()
{
    return m_backend.save(m_name, m_content);
}
