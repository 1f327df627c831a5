#pragma once

#include "graphics/AssetsImageProvider.h"
#include "utils/window/MapViewSetup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QTest>
#include <unistd.h>
#include <memory>

// Each screen test is one executable that includes this header once.
Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

// Shows a QML snippet in an offscreen window, with the app's modules and image providers, and presses
// points of it as a finger would.
class ScreenTestWindow {
public:
    explicit ScreenTestWindow(const QSize& size = QSize(480, 800))
    {
        // Qt 6.4 does not search the resource folder of the app's modules by itself; without it an unqualified
        // view name quietly resolves to the bare C++ class.
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        AssetsImageProvider::registerProviders(m_engine);
        m_window.resize(size);
    }

    // The snippet is one object, written as the views are: QtQuick and the views (Velmora) imported, the
    // C++ classes qualified (Native.TextureButton). It is shown at the window's top left. Null (and the
    // errors in the log) when it does not load or the window never shows.
    QQuickItem* show(const QByteArray& qml)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Velmora\nimport Velmora.Native as Native\n" + qml,
                          QUrl(QStringLiteral("file:///snippet.qml")));
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_root) {
            qWarning() << component.errors();
            return nullptr;
        }
        m_root->setParentItem(m_window.contentItem());
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window) ? m_root.get() : nullptr;
    }

    // A screen's view file, as the navigator shows it: over the whole window, with the keys.
    QQuickItem* showView(const QUrl& view)
    {
        QQmlComponent component(&m_engine, view);
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_root) {
            qWarning() << component.errors();
            return nullptr;
        }
        m_root->setSize(m_window.size());
        m_root->setParentItem(m_window.contentItem());
        m_root->forceActiveFocus();
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window) ? m_root.get() : nullptr;
    }

    template <class T = QQuickItem> T* find(const QString& objectName) const
    {
        if (m_root && m_root->objectName() == objectName)
            return qobject_cast<T*>(m_root.get());
        return m_root ? m_root->findChild<T*>(objectName) : nullptr;
    }

    // Repeater delegates are items of the scene but no QObject children of it, so they are found as items.
    static QQuickItem* itemNamed(QQuickItem* item, const QString& name)
    {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = itemNamed(child, name))
                return found;
        }
        return nullptr;
    }

    // A tap (press and release) at a point of the window.
    void press(const QPointF& point) { QTest::mouseClick(&m_window, Qt::LeftButton, {}, point.toPoint()); }

    QQuickWindow& window() { return m_window; }
    QQmlEngine& engine() { return m_engine; }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Goes before the window and the engine.
    std::unique_ptr<QQuickItem> m_root;
};

// The main of a screen test whose views hold the frame's map: Qt WebEngine wants both settings before the
// application exists, and as root its sandbox cannot start.
#define VELMORA_SCREEN_TEST_MAIN_WITH_WEBVIEW(TestClass)                                                  \
    int main(int argc, char* argv[])                                                                      \
    {                                                                                                     \
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))                   \
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");                                        \
        prepareMapView();                                                                                 \
        QGuiApplication app(argc, argv);                                                                  \
        TestClass test;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                        \
        return QTest::qExec(&test, argc, argv);                                                           \
    }
