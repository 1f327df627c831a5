#include "screen/overlay/LeftMenu.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/UnreadCompanyNewsDataContainer.h"
#include "data/constants/MenuConstants.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"
#include "themes/VelmoraTheme.h"

#include <QEasingCurve>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcLeftMenu, "velmora.leftmenu")

LeftMenu::LeftMenu(QQuickItem* parent)
    : QQuickItem(parent)
    , m_rightGap(50 * AppState::getScale())
{
    // The order matters: animateTo() gives its end values by position, x first and opacity second.
    // The group is the animations' parent and so owns them.
    for (const char* property : {"x", "opacity"}) {
        auto* animation = new QPropertyAnimation(this, property, &m_animation);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
    }
    connect(&m_animation, &QAbstractAnimation::finished, this, &LeftMenu::animationFinished);
    setState(MenuConstants::STATE_CLOSED);
    // Closed means a whole stage width to the left, more than the panel needs: with a stage of 400
    // and a gap of 50 the panel is 350 wide and waits at -400.
    setX(-stageWidth());
    setOpacity(0);
}

LeftMenu::~LeftMenu()
{
    // Stopped first, so the animations no longer write to the item while it is being taken apart.
    m_animation.stop();
}

void LeftMenu::componentComplete()
{
    QQuickItem::componentComplete();
    setMenuButtons();
    flattenMenu();
}

void LeftMenu::setOwner(Screen* owner)
{
    if (m_owner == owner)
        return;
    m_owner = owner;
    emit ownerChanged();
}

void LeftMenu::setRightGap(double rightGap)
{
    if (m_rightGap == rightGap)
        return;
    m_rightGap = rightGap;
    emit rightGapChanged();
    // The entries are as wide as the panel.
    if (isComponentComplete())
        setMenuButtons();
}

int LeftMenu::stageWidth() const
{
    return AppState::platform().device->screenResolution().width();
}

int LeftMenu::stageHeight() const
{
    return AppState::getStageHeight();
}

double LeftMenu::unit() const
{
    return AppState::getScale();
}

int LeftMenu::headerHeight() const
{
    // Only the 60 is scaled, and its fraction is cut off; the offset is added as it is. At a scale
    // of 1.5 this gives 90, or 130 on iOS.
    return int(60 * unit()) + headerOffset();
}

int LeftMenu::headerOffset() const
{
    return AppState::safeAreaInsets().top();
}

// The entries' white text stands on the panel: the brand's blue as deep as the theme's accent.
QColor LeftMenu::backgroundColor() const
{
    return QColor::fromRgb(VelmoraTheme::ACCENT);
}

QColor LeftMenu::hiderColor() const
{
    return QColor::fromRgb(MenuConstants::HIDER_COLOR);
}

QVariantList LeftMenu::entries() const
{
    QVariantList entries;
    entries.reserve(m_items.size());
    for (const MenuItem& item : m_items)
        entries.append(item.toVariantMap());
    return entries;
}

// The runtime's version number, in English whatever the language.
QString LeftMenu::versionText() const
{
    return QStringLiteral("Version: ") + AppState::platform().device->appVersion();
}

// --- entries ----------------------------------------------------------------------------------------

void LeftMenu::setMenuButtons()
{
    m_items.clear();
    addEntry(QStringLiteral("password"), L::current().SETTINGS(), {}, raising(Main::SETTINGS_SCREEN), false);
    addAccountEntries();
    addNewsEntries();
    addFollowedEntries();
    emit entriesChanged();
}

void LeftMenu::addEntry(const QString& textureName, const QString& title, const QString& message,
                        MenuItem::Callback callback, bool header)
{
    m_items.append(MenuItem(textureName, title, message, std::move(callback), header, panelWidth()));
}

void LeftMenu::addAccountEntries()
{
    const ILanguage& texts = L::current();
    const std::optional<User> user = AppState::getUserInfo();
    // Both a session and a user record are needed; without either the section is just the login
    // entry, and no companies of the owner are listed.
    if (!AppState::loggedIn() || !user) {
        addEntry(QStringLiteral("login"), texts.LOGIN(), {}, raising(Main::LOGIN_SCREEN), false);
        return;
    }
    addEntry(QStringLiteral("user"), user->name() + QLatin1Char(' ') + user->surname(), {}, nullptr, true);
    const MenuItem::Callback logOut = [this] { logOutFromMenu(); };
    addEntry(QStringLiteral("login"), texts.LOGOUT(), {}, logOut, false);
    addEntry(QStringLiteral("password"), texts.CHANGE_PASSWORD(), {}, raising(Main::CHANGE_PASS_SCREEN),
             false);
    addEntry(QStringLiteral("plus"), texts.ADD_COMPANY(), {}, raising(Main::NEW_ITEM_SCREEN), false);

    const QList<Company*> companies = CompanyDataContainer::defaultInstance().getMyCompanies();
    if (companies.isEmpty())
        return;
    addEntry(QStringLiteral("lookup"), texts.MY_COMPANIES(), {}, nullptr, true);
    for (const Company* company : companies) {
        addEntry({}, company->name(), {}, raising(Main::EDIT_ITEM_HUB_SCREEN), false);
        // last() is the entry appended just above, so the id must be set before another entry is
        // added.
        m_items.last().setEditID(company->id());
    }
}

void LeftMenu::addNewsEntries()
{
    QList<CompanyNews> news = UnreadCompanyNewsDataContainer::defaultInstance().getAll();
    if (news.isEmpty())
        return;
    addEntry(QStringLiteral("heart_full"), L::current().NEWS(), {}, nullptr, true);
    // Oldest news first; items with the same date keep the order the container gave them.
    std::stable_sort(news.begin(), news.end(),
                     [](const CompanyNews& a, const CompanyNews& b) { return a.date() < b.date(); });
    CompanyDataContainer& companies = CompanyDataContainer::defaultInstance();
    for (const CompanyNews& item : news) {
        if (item.text().isEmpty())
            continue;
        // A company still loading gets no entry; the next menu has it.
        const Company* company = companies.getCompany(item.companyID());
        if (!company)
            continue;
        addEntry({}, company->name(), item.text(), openingDetail(), false);
        m_items.last().setFavoriteID(company->id());
        m_items.last().setNewsID(item.id());
    }
}

void LeftMenu::addFollowedEntries()
{
    const ILanguage& texts = L::current();
    QList<Company*> followed = CompanyDataContainer::defaultInstance().getFavoritesCompanies();
    if (followed.isEmpty()) {
        addEntry(QStringLiteral("heart_empty"), texts.FOLLOW_SOME_HEADER(), texts.FOLLOW_SOME_TEXT(), nullptr,
                 true);
        return;
    }
    addEntry(QStringLiteral("heart_empty"), texts.FOLLOWING(), {}, nullptr, true);
    // Nearest first; companies without a distance go last, places still loading get no entry.
    followed.removeIf([](const Company* company) { return !company || company->name().isEmpty(); });
    // NaN compares false with everything, which would break the ordering the sort relies on, so it
    // is made to rank after every number: 3, NaN, 1 becomes 1, 3, NaN. Equal distances keep their
    // order. Null pointers must already be removed, as the comparison dereferences both.
    std::stable_sort(followed.begin(), followed.end(), [](const Company* a, const Company* b) {
        if (std::isnan(b->distance()))
            return !std::isnan(a->distance());
        return a->distance() < b->distance();
    });
    for (const Company* company : followed) {
        addEntry({}, company->name(), {}, openingDetail(), false);
        m_items.last().setFavoriteID(company->id());
    }
}

MenuItem::Callback LeftMenu::raising(const QString& screen)
{
    // The name is captured by value because the callback outlives this call. The owner is looked
    // up only at the tap, so entries built before an owner is set still work.
    return [this, screen] { raise(screen); };
}

// The detail screen's back arrow returns to the screen it was opened from, this menu's home screen.
MenuItem::Callback LeftMenu::openingDetail()
{
    return [this] {
        AppState::setLastScreenEvent(Main::HOME_SCREEN);
        raise(Main::DETAIL_SCREEN);
    };
}

void LeftMenu::raise(const QString& screen)
{
    // m_owner is a guarded pointer, so this covers an owner already destroyed as well as one never
    // set.
    if (!m_owner) {
        qCWarning(lcLeftMenu) << "no owner screen to raise" << screen << "on";
        return;
    }
    m_owner->raise(screen);
}

void LeftMenu::entryTapped(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // A copy: the logout entry rebuilds the list while it runs.
    const MenuItem item = m_items.at(index);
    item.trigger();
}

void LeftMenu::logOutFromMenu()
{
    AppState::logOut();
    // Logout jumps to the closed position without sliding. A running animation has to stop first,
    // or it would overwrite the x and opacity set below; a stopped one does not emit finished, so
    // the flattening is done here by hand.
    m_animation.stop();
    setState(MenuConstants::STATE_CLOSED);
    setHiderVisible(false);
    setX(-stageWidth());
    setOpacity(0);
    setMenuButtons();
    flattenMenu();
}

// --- opening and closing ----------------------------------------------------------------------------

void LeftMenu::open()
{
    setState(MenuConstants::STATE_OPEN);
    // The cached image is dropped before the slide, so the panel is drawn live while it moves.
    setFlattened(false);
    animateTo(0, 1, kOpenMs);
}

void LeftMenu::close()
{
    setFlattened(false);
    setState(MenuConstants::STATE_CLOSED);
    setHiderVisible(false);
    animateTo(-stageWidth(), 0, kCloseMs);
}

void LeftMenu::toggle()
{
    // The state names the goal and not the position, so a toggle during the opening slide turns
    // the panel back at once.
    if (state() == MenuConstants::STATE_OPEN)
        close();
    else
        open();
}

void LeftMenu::animateTo(double x, double opacity, int duration)
{
    // Stopping does not emit finished, so an interrupted slide never reaches animationFinished().
    // No start value is set, so each animation begins at the property's current value: a close()
    // while x is still -200 goes on from -200, without a jump, and takes the full kCloseMs.
    m_animation.stop();
    const QList<QVariant> ends{x, opacity};
    for (int i = 0; i < m_animation.animationCount(); ++i) {
        auto* animation = static_cast<QPropertyAnimation*>(m_animation.animationAt(i));
        animation->setDuration(duration);
        animation->setEndValue(ends.at(i));
    }
    m_animation.start();
}

void LeftMenu::animationFinished()
{
    // The same signal ends both directions; only the state tells which one it was.
    if (state() == MenuConstants::STATE_OPEN)
        setHiderVisible(true);
    else
        flattenMenu();
}

void LeftMenu::flattenMenu()
{
    setFlattened(true);
}

void LeftMenu::setHiderVisible(bool visible)
{
    if (m_hiderVisible == visible)
        return;
    m_hiderVisible = visible;
    emit hiderVisibleChanged();
}

void LeftMenu::setFlattened(bool flattened)
{
    if (m_flattened == flattened)
        return;
    m_flattened = flattened;
    emit flattenedChanged();
}
