#include "CommandLine.h"
#include "KovalithNG.h"

#include <QGuiApplication>
#include <QQmlEngineExtensionPlugin>
#include <QtWebView>

#include "velmora_settings.h"

Q_IMPORT_QML_PLUGIN(Velmora_NativePlugin)
Q_IMPORT_QML_PLUGIN(VelmoraPlugin)

int main(int argc, char* argv[])
{
    // The desktop web view runs on Qt WebEngine, which needs both before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(VELMORA_APP_VERSION));

    CommandLine options;
    if (const auto exitCode = CommandLine::parse(QGuiApplication::arguments(), options))
        return *exitCode;

    KovalithNG entry(options);
    if (!entry.start())
        return 1;
    return QGuiApplication::exec();
}
