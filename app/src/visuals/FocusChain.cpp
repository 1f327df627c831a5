#include "visuals/FocusChain.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace {

constexpr char kModal[] = "keyboardModal";

// Shown and not faded out: every item above it up to the scope. The control's own opacity does not
// count: a closed search box's input is clear until the focus opens it.
bool shown(const QQuickItem* item, const QQuickItem* scope)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || (at != item && at->opacity() <= 0))
            return false;
        if (at == scope)
            return true;
    }
    return true;
}

void collect(QQuickItem* item, QQuickItem* scope, QList<QQuickItem*>& controls, QQuickItem*& modal)
{
    if (!item->isVisible())
        return;
    if (item != scope && item->property(kModal).toBool())
        modal = item;
    if (item != scope && item->activeFocusOnTab() && item->isEnabled())
        controls.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, scope, controls, modal);
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Top to bottom; controls whose tops lie within half the first one's height share a line, left to right.
void sortInReadingOrder(QList<QQuickItem*>& controls)
{
    std::stable_sort(controls.begin(), controls.end(), [](QQuickItem* a, QQuickItem* b) {
        return sceneRect(a).top() < sceneRect(b).top();
    });
    for (qsizetype start = 0; start < controls.size();) {
        const QRectF first = sceneRect(controls[start]);
        qsizetype end = start + 1;
        while (end < controls.size() && sceneRect(controls[end]).top() < first.top() + first.height() / 2)
            ++end;
        std::stable_sort(controls.begin() + start, controls.begin() + end, [](QQuickItem* a, QQuickItem* b) {
            return sceneRect(a).left() < sceneRect(b).left();
        });
        start = end;
    }
}

// Every scroller around the control moves just enough to show it.
void scrollIntoView(QQuickItem* control, QQuickItem* scope)
{
    for (QQuickItem* at = control->parentItem(); at && at != scope; at = at->parentItem()) {
        if (!at->inherits("QQuickFlickable"))
            continue;
        const QRectF rect = control->mapRectToItem(at, QRectF(0, 0, control->width(), control->height()));
        const double contentY = at->property("contentY").toDouble();
        double wanted = contentY;
        if (rect.bottom() > at->height())
            wanted += rect.bottom() - at->height();
        if (rect.top() < 0)
            wanted += rect.top();
        const double top = at->property("originY").toDouble();
        const double bottom = top + at->property("contentHeight").toDouble() - at->height();
        wanted = std::clamp(wanted, top, std::max(top, bottom));
        if (wanted != contentY)
            at->setProperty("contentY", wanted);
    }
}

} // namespace

QList<QQuickItem*> FocusChain::controls(QQuickItem* scope)
{
    QList<QQuickItem*> found;
    QQuickItem* modal = nullptr;
    collect(scope, scope, found, modal);
    if (modal) {
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [modal](QQuickItem* item) { return !modal->isAncestorOf(item); }),
                    found.end());
    }
    // A control faded out, or pushed off the stage sideways (the closed menu), is out of reach.
    const QRectF stage = scope->window() ? QRectF(QPointF(0, 0), scope->window()->size())
                                         : scope->mapRectToScene(scope->boundingRect());
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](QQuickItem* item) {
                                   const QRectF rect = sceneRect(item);
                                   return rect.right() <= stage.left() || rect.left() >= stage.right() ||
                                          !shown(item, scope);
                               }),
                found.end());
    sortInReadingOrder(found);
    return found;
}

bool FocusChain::move(QQuickItem* scope, QQuickItem* current, bool forward)
{
    const QList<QQuickItem*> chain = controls(scope);
    if (chain.isEmpty())
        return false;
    // The focus may sit inside a control (the text of a field) or on no control at all.
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (chain[i] == current || (current && chain[i]->isAncestorOf(current)))
            at = i;
    }
    const qsizetype next = at < 0 ? (forward ? 0 : chain.size() - 1)
                                  : (at + (forward ? 1 : chain.size() - 1)) % chain.size();
    QQuickItem* target = chain[next];
    scrollIntoView(target, scope);
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool FocusChain::press(QQuickItem* control)
{
    QAccessibleInterface* accessible = control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}
