#include "PopUpManager.h"

#include "PopUpLayer.h"
#include "Toast.h"
#include "ViewControl.h"

#include <QPointer>

namespace {
/// A child of a pop-up that deletes it when its owner goes. Made again when the pop-up is shown
/// for another owner, so it follows the last one.
class OwnerTie final : public QObject
{
public:
    OwnerTie(QWidget *popUp, QWidget *owner) : QObject(popUp), m_owner(owner)
    {
        // Later, not at once: the owner may go while the pop-up is running one of its own
        // handlers. Hidden at once, it takes no input meanwhile.
        connect(owner, &QObject::destroyed, this, [popUp] {
            PopUpManager::removePopUp(popUp);
            popUp->deleteLater();
        });
    }
    const QObject *owner() const { return m_owner; }

private:
    const QObject *m_owner;
};

void tie(QWidget *popUp, QWidget *owner)
{
    for (QObject *child : popUp->children()) {
        if (auto *tied = dynamic_cast<OwnerTie *>(child)) {
            if (tied->owner() == owner)
                return;
            delete tied;
            break;
        }
    }
    if (owner)
        new OwnerTie(popUp, owner);
}

QList<QPointer<PopUpLayer>> &layers()
{
    static QList<QPointer<PopUpLayer>> shown;
    return shown;
}

PopUpLayer *layerOf(const QWidget *popUp)
{
    QList<QPointer<PopUpLayer>> &all = layers();
    all.removeIf([](const QPointer<PopUpLayer> &layer) { return !layer || !layer->popUp(); });
    for (PopUpLayer *layer : std::as_const(all)) {
        if (layer->popUp() == popUp)
            return layer;
    }
    return nullptr;
}

QWidget *containerFor(QWidget *owner)
{
    if (QWidget *app = ViewControl::i()->app())
        return app;
    return owner ? owner->window() : nullptr;
}
} // namespace

void PopUpManager::addPopUp(QWidget *popUp, QWidget *owner, bool modal)
{
    if (!popUp)
        return;
    tie(popUp, owner);
    if (PopUpLayer *shown = layerOf(popUp)) {
        shown->raise();
        if (!shown->isModal())
            popUp->raise();
        shown->centerPopUp();
        Toast::getInstance()->keepOnTop();
        return;
    }
    QWidget *container = containerFor(owner);
    if (!container)
        return;
    auto *layer = new PopUpLayer(container, popUp, owner, modal);
    layers().append(layer);
    popUp->setParent(modal ? static_cast<QWidget *>(layer) : container);
    layer->show();
    layer->raise();
    popUp->show();
    popUp->raise();
    layer->centerPopUp();
    if (modal) {
        // Keys go to the pop-up, or to the layer that eats them, never to a field beneath.
        QWidget *first = popUp->focusPolicy() != Qt::NoFocus ? popUp : popUp->nextInFocusChain();
        if (first && popUp->isAncestorOf(first))
            first->setFocus(Qt::PopupFocusReason);
        else
            layer->setFocus(Qt::PopupFocusReason);
    }
    Toast::getInstance()->keepOnTop();
}

void PopUpManager::centerPopUp(QWidget *popUp)
{
    if (PopUpLayer *layer = layerOf(popUp))
        layer->centerPopUp();
}

void PopUpManager::removePopUp(QWidget *popUp)
{
    PopUpLayer *layer = layerOf(popUp);
    if (!layer)
        return;
    layers().removeAll(layer);
    popUp->hide();
    // Back to the window, hidden: the window keeps owning it until its owner decides.
    popUp->setParent(layer->parentWidget());
    layer->hide();
    layer->deleteLater();
}

bool PopUpManager::isPopUp(const QWidget *popUp)
{
    return layerOf(popUp) != nullptr;
}

QList<QWidget *> PopUpManager::popUps()
{
    layerOf(nullptr);
    QList<QWidget *> shown;
    for (PopUpLayer *layer : std::as_const(layers()))
        shown.append(layer->popUp());
    return shown;
}
