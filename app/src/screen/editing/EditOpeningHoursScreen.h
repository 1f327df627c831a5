#pragma once

#include "data/types/OpeningHours.h"
#include "screen/editing/EditingScreen.h"

#include <QStringList>

// The edited company's week of opening hours: a free-text "from" and "until" per day, read from and
// written to the opening-hours service. The inputs appear once the service has sent the week; until then
// the waiting icon shows, and a read that fails ends in a message with a retry.
class EditOpeningHoursScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    // Monday to Sunday: the day's label ("Monday:").
    Q_PROPERTY(QStringList dayLabels READ dayLabels CONSTANT)
    // Fourteen texts: Monday's from and until, then Tuesday's, … Sunday's.
    Q_PROPERTY(QStringList times READ times NOTIFY hoursChanged)

public:
    // The service keeps the same length for a time text.
    static constexpr int LIMIT = 200;

    explicit EditOpeningHoursScreen(QQuickItem* parent = nullptr);

    QStringList dayLabels() const;
    QStringList times() const { return m_times; }

    // The hours have arrived.
    void ready(const OpeningHours& hours);
    // Input `index` (day × 2, + 1 for "until") now reads `text`.
    Q_INVOKABLE void setTime(int index, const QString& text);
    Q_INVOKABLE void saveInfo();

signals:
    void hoursChanged();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    void showResult(bool saved);

    OpeningHours m_openingHours;
    QStringList m_times;
};
