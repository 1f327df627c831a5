/*
 * Decides which tutorial page counts as current and when the tutorial ends, from scroll positions
 * reported by the view. Page texts come from the current language on each read, paired with a
 * texture name. Both the swipe past the last page and a direct call end in close, which emits its
 * signal once.
 */
#include "screen/overlay/TutorialOverlay.h"

#include "data/ViewHistory.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

TutorialOverlay::TutorialOverlay(QQuickItem* parent)
    : QQuickItem(parent)
{
}

bool TutorialOverlay::takeFirstShowing()
{
    if (ViewHistory::alreadyRegistered(VIEW_NAME))
        return false;
    ViewHistory::registerView(VIEW_NAME);
    return true;
}

QVariantList TutorialOverlay::pages() const
{
    const ILanguage& t = L::current();
    const auto page = [](const QString& top, const QString& bottom, const QString& texture) {
        return QVariantMap{{QStringLiteral("topText"), top},
                           {QStringLiteral("bottomText"), bottom},
                           {QStringLiteral("screenTexture"), texture}};
    };
    return {page(t.TUT_SEARCH_1(), t.TUT_SEARCH_2(), QStringLiteral("search")),
            page(t.TUT_MAP_1(), t.TUT_MAP_2(), QStringLiteral("map")),
            page(t.TUT_FAV_1(), t.TUT_FAV_2(), QStringLiteral("fav")),
            page(t.TUT_NOTIF_1(), t.TUT_NOTIF_2(), QStringLiteral("notif")),
            page(t.TUT_COMP_1(), t.TUT_COMP_2(), QStringLiteral("comp"))};
}

QString TutorialOverlay::closeText() const
{
    return L::current().CLOSE();
}

void TutorialOverlay::scrolled(double position, double maxPosition)
{
    if (maxPosition <= 0 || m_closed)
        return;
    // Six pages give five page widths of travel, so 2.4 widths is 0.48, times 5 is 2.4, page 2.
    // The clamp keeps an overscroll at page 0 or 4.
    const double fraction = position / maxPosition;
    const int page = std::clamp(int(std::floor(fraction * PAGE_COUNT)), 0, PAGE_COUNT - 1);
    if (page != m_currentPage) {
        m_currentPage = page;
        emit currentPageChanged();
    }
    // The transparent sixth page is fully in view.
    if (fraction >= 1)
        close();
}

void TutorialOverlay::close()
{
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls back into close or scrolled finds the tutorial
    // already closed.
    m_closed = true;
    emit closed();
}
