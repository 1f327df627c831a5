#pragma once

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

// Called before the application exists. The desktop map view runs on Qt WebEngine, which draws through an
// OpenGL context shared with the scene graph's; both settings must be made before then. The engine itself
// is loaded only when a map is first shown (the view's component is loaded on demand).
inline void prepareMapView()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}
