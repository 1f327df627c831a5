/*
 * Keeps the last reported stage size in a function-local static, while manufacturer and density
 * are asked of the installed platform's device on each call.
 */
#include "data/Capabilities.h"

#include "data/AppState.h"
#include "platform/DeviceInfo.h"
#include "platform/Platform.h"

namespace {

QSize& stageSize()
{
    static QSize size(0, 0);
    return size;
}

} // namespace

int Capabilities::screenResolutionX()
{
    return stageSize().width();
}

int Capabilities::screenResolutionY()
{
    return stageSize().height();
}

void Capabilities::setStageSize(const QSize& size)
{
    // One negative side makes the whole size invalid: (-1, 600) is held as 0 by 0.
    stageSize() = size.isValid() ? size : QSize(0, 0);
}

QString Capabilities::manufacturer()
{
    return AppState::platform().device->manufacturer();
}

double Capabilities::screenDPI()
{
    return AppState::platform().device->screenDPI();
}
