#include "screen/editing/EditOpeningHoursScreen.h"

#include "data/API.h"
#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"

EditOpeningHoursScreen::EditOpeningHoursScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditOpeningHoursScreen::screenTitle() const
{
    return L::current().OPENING_HOURS();
}

QStringList EditOpeningHoursScreen::dayLabels() const
{
    const ILanguage& texts = L::current();
    QStringList labels{texts.MONDAY(), texts.TUESDAY(),  texts.WEDNESDAY(), texts.THURSDAY(),
                       texts.FRIDAY(), texts.SATURDAY(), texts.SUNDAY()};
    for (QString& label : labels)
        label += QLatin1Char(':');
    return labels;
}

void EditOpeningHoursScreen::build()
{
    if (!viewModel())
        return;
    setStatus(Status::Loading);
    AppState::showAlert(QString(), QString());
    const QPointer<EditOpeningHoursScreen> self(this);
    API::defaultInstance().getOpeningHours(
        viewModel()->id(),
        [self](const OpeningHours& hours) {
            if (!self)
                return;
            AppState::removeAlert();
            self->ready(hours);
        },
        [self] {
            if (!self)
                return;
            AppState::removeAlert();
            self->setStatus(Status::Failed);
        });
}

void EditOpeningHoursScreen::ready(const OpeningHours& hours)
{
    m_openingHours = hours;
    m_times.clear();
    for (int day = 0; day < OpeningHours::DAYS; ++day)
        m_times += hours.getDay(day);
    emit hoursChanged();
    setStatus(Status::Shown);
}

void EditOpeningHoursScreen::setTime(int index, const QString& text)
{
    if (index < 0 || index >= m_times.size())
        return;
    m_times[index] = text.left(LIMIT);
}

void EditOpeningHoursScreen::saveInfo()
{
    if (status() != Status::Shown || !viewModel())
        return;
    m_openingHours.setMondayFrom(m_times[0]);
    m_openingHours.setMondayUntil(m_times[1]);
    m_openingHours.setTuesdayFrom(m_times[2]);
    m_openingHours.setTuesdayUntil(m_times[3]);
    m_openingHours.setWednesdayFrom(m_times[4]);
    m_openingHours.setWednesdayUntil(m_times[5]);
    m_openingHours.setThursdayFrom(m_times[6]);
    m_openingHours.setThursdayUntil(m_times[7]);
    m_openingHours.setFridayFrom(m_times[8]);
    m_openingHours.setFridayUntil(m_times[9]);
    m_openingHours.setSaturdayFrom(m_times[10]);
    m_openingHours.setSaturdayUntil(m_times[11]);
    m_openingHours.setSundayFrom(m_times[12]);
    m_openingHours.setSundayUntil(m_times[13]);
    const QPointer<EditOpeningHoursScreen> self(this);
    const int id = viewModel()->id();
    API::defaultInstance().setOpeningHours(id, m_openingHours, [self, id](bool saved) {
        if (saved)
            AppState::noteSaved(id, L::current().OPENING_HOURS());
        if (self)
            self->showResult(saved);
        else
            AppState::removeAlert();
    });
    AppState::showAlert(QString(), QString());
}

void EditOpeningHoursScreen::showResult(bool saved)
{
    const ILanguage& texts = L::current();
    const QPointer<EditOpeningHoursScreen> self(this);
    AppState::showAlertWithButtons(saved ? texts.SUCCESSFULLY_SAVED() : texts.FAILED(), texts.OPENING_HOURS(),
                                   {texts.OK()}, {[self] {
                                       if (self)
                                           self->backClick();
                                   }});
}

QVariantMap EditOpeningHoursScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("from"), t.FROM()}, {QStringLiteral("until"), t.UNTIL()}});
    return map;
}
