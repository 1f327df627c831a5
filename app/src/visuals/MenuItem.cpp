/*
 * Holds one menu entry's data and runs its tap: trigger hands the ids that are set to AppState and
 * then calls the callback, if there is one.
 */
#include "visuals/MenuItem.h"

#include "data/AppState.h"

MenuItem::MenuItem(QString textureName, QString title, QString message, Callback callback, bool header,
                   double width)
    : m_textureName(std::move(textureName))
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_callback(std::move(callback))
    , m_header(header)
    , m_width(width)
{
}

void MenuItem::trigger() const
{
    if (m_favoriteID != -1)
        AppState::selectDetail(m_favoriteID);
    if (m_editID != -1)
        AppState::setEditedId(m_editID);
    if (m_newsID != -1)
        AppState::notificationRead(m_newsID);
    // Comes last, so the callback runs with the selection and the edited id already handed over.
    if (m_callback)
        m_callback();
}

QVariantMap MenuItem::toVariantMap() const
{
    return {{QStringLiteral("textureName"), m_textureName},
            {QStringLiteral("title"), m_title},
            {QStringLiteral("message"), m_message},
            {QStringLiteral("header"), m_header},
            {QStringLiteral("width"), m_width}};
}
