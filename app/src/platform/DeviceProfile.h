#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// A phone or tablet that the desktop build imitates (`--device NAME`).
struct DeviceProfile {
    QString name;
    QString description;
    QString manufacturer;
    QSize resolution;
    double dpi = 0;
    QString language;

    static const QList<DeviceProfile>& all();
    static const DeviceProfile& defaultProfile();
    static std::optional<DeviceProfile> byName(const QString& name);
};
