#include "TourDriver.h"

#include "Main.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTour, "velmora.tour")

namespace {

constexpr int kStepTimeoutMs = 30000;
constexpr int kPollMs = 100;

QQuickItem* findIn(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

TourDriver::TourDriver(QQuickWindow* window, QString outputDir, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_dir(std::move(outputDir))
{
}

Main* TourDriver::main() const
{
    return m_window ? m_window->findChild<Main*>() : nullptr;
}

QQuickItem* TourDriver::find(const QString& objectName) const
{
    return m_window ? findIn(m_window->contentItem(), objectName) : nullptr;
}

void TourDriver::tap(QQuickItem* item)
{
    if (!item) {
        fail(QStringLiteral("nothing to tap"));
        return;
    }
    tapAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

// Scene coordinates are the stage's; the window may show the stage scaled.
void TourDriver::tapAt(QPointF scenePoint)
{
    QQuickItem* stage = find(QStringLiteral("stage"));
    const QPointF point = stage ? stage->mapToScene(scenePoint) : scenePoint;
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

void TourDriver::drag(QPointF from, QPointF delta)
{
    QQuickItem* stage = find(QStringLiteral("stage"));
    auto toWindow = [stage](QPointF p) { return (stage ? stage->mapToScene(p) : p).toPoint(); };
    constexpr int kMoves = 12;
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, toWindow(from));
    for (int i = 1; i <= kMoves; ++i)
        QTest::mouseMove(m_window, toWindow(from + delta * (double(i) / kMoves)), 16);
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, toWindow(from + delta), 16);
}

void TourDriver::pressBackKey()
{
    QTest::keyClick(m_window, Qt::Key_Escape);
}

QList<TourDriver::Step> TourDriver::mainFlows()
{
    return {
        // The waiting screen lasts only as long as the start-up loads: take it at once.
        {QStringLiteral("waiting screen"), Main::WAITING_SCREEN, nullptr, 0},
        {QStringLiteral("home list"), Main::HOME_SCREEN, nullptr, 2500},
    };
}

void TourDriver::start()
{
    if (!m_dir.mkpath(QStringLiteral("."))) {
        fail(QStringLiteral("cannot create ") + m_dir.path());
        return;
    }
    runStep();
}

void TourDriver::runStep()
{
    ++m_index;
    if (m_index >= m_steps.size()) {
        qCInfo(lcTour) << "tour done:" << m_steps.size() << "steps in" << m_dir.path();
        emit finished(0);
        return;
    }
    const Step& step = m_steps[m_index];
    qCInfo(lcTour) << "step" << m_index + 1 << step.name;
    if (step.action)
        step.action(*this);
    m_waiting.start();
    awaitScreen();
}

void TourDriver::awaitScreen()
{
    const Step& step = m_steps[m_index];
    Main* navigator = main();
    if (navigator && navigator->currentScreen() == step.expectedScreen) {
        QTimer::singleShot(step.settleMs, this, &TourDriver::capture);
        return;
    }
    if (m_waiting.elapsed() > kStepTimeoutMs) {
        fail(QStringLiteral("expected %1, shown %2").arg(step.expectedScreen,
                                                         navigator ? navigator->currentScreen() : QStringLiteral("nothing")));
        return;
    }
    QTimer::singleShot(kPollMs, this, &TourDriver::awaitScreen);
}

void TourDriver::capture()
{
    const Step& step = m_steps[m_index];
    Main* navigator = main();
    // The screen may have moved on while the step settled.
    if (!navigator || navigator->currentScreen() != step.expectedScreen) {
        fail(QStringLiteral("left %1 while settling").arg(step.expectedScreen));
        return;
    }
    QString slug = step.name;
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString file = QStringLiteral("%1-%2.png").arg(m_index + 1, 2, 10, QLatin1Char('0')).arg(slug);
    if (!m_window->grabWindow().save(m_dir.filePath(file))) {
        fail(QStringLiteral("cannot write ") + file);
        return;
    }
    writeLog(QStringLiteral("%1\t%2\t%3").arg(step.name, step.expectedScreen, file));
    runStep();
}

void TourDriver::fail(const QString& why)
{
    const QString name = m_index >= 0 && m_index < m_steps.size() ? m_steps[m_index].name : QString();
    qCCritical(lcTour) << "tour failed at step" << m_index + 1 << name << ":" << why;
    writeLog(QStringLiteral("%1\tFAILED: %2").arg(name, why));
    emit finished(1);
}

// One line a step: number, name, screen id and picture (or the failure).
void TourDriver::writeLog(const QString& line)
{
    m_log += QStringLiteral("%1\t").arg(m_index + 1, 2, 10, QLatin1Char('0')) + line + QLatin1Char('\n');
    QFile out(m_dir.filePath(QStringLiteral("tour.txt")));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(m_log.toUtf8());
}
