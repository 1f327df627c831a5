// The cold-start baseline: a bare Qt Quick window showing the rows of a catalogue reply (a JSON file) as
// plain text rows, with no network, stores or services. Like the app under VELMORA_BENCH_FIRST_FRAME, it
// prints "first list frame at NS ns, rss KB kB" once a frame holding its rows is on screen, and quits.
//   cold-start-baseline CATALOGUE.json

#include "utils/window/FirstFrameProbe.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace {

// The app's phone stage (android-phone) and row height: the same amount of list on screen.
const QByteArray kView = R"(
import QtQuick
Window {
    visible: true
    width: 480
    height: 775
    color: "#eeeeee"
    ListView {
        objectName: "rows"
        anchors.fill: parent
        model: rows
        delegate: Rectangle {
            required property var modelData
            width: ListView.view.width
            height: 100
            color: "white"
            Column {
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 4
                Text { text: modelData.name; font.pixelSize: 20; font.bold: true; elide: Text.ElideRight; width: parent.width }
                Text { text: modelData.distance + " km"; font.pixelSize: 16; color: "#00a8d9" }
                Text { text: modelData.offer; font.pixelSize: 16; color: "#666666"; elide: Text.ElideRight; width: parent.width }
            }
        }
    }
}
)";

bool rowsShown(QQuickWindow* window)
{
    auto* list = window->findChild<QQuickItem*>(QStringLiteral("rows"));
    QQuickItem* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!rows)
        return false;
    const QList<QQuickItem*> items = rows->childItems();
    return std::any_of(items.begin(), items.end(), [](QQuickItem* row) { return row->isVisible(); });
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cold-start-baseline CATALOGUE.json\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QVariantList rows;
    for (const QJsonValue& company :
         QJsonDocument::fromJson(file.readAll())[QLatin1String("kovalith")].toArray()) {
        rows.append(QVariantMap{
            {QStringLiteral("name"), company[QLatin1String("nazev")].toString()},
            {QStringLiteral("distance"), company[QLatin1String("distance")].toDouble()},
            {QStringLiteral("offer"), company[QLatin1String("nabidkaText")].toString()},
        });
    }
    if (rows.isEmpty()) {
        std::fprintf(stderr, "%s holds no companies\n", argv[1]);
        return 1;
    }

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("rows"), rows);
    engine.loadData(kView);
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window)
        return 1;
    reportFirstFrame(window, [window] { return rowsShown(window); });
    return QGuiApplication::exec();
}
