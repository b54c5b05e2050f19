#include "ModelLocator.h"

void ModelLocator::setUser(ResWaiterModel *user)
{
    if (user == m_user)
        return;
    ResWaiterModel *previous = m_user;
    if (user)
        user->setParent(this);
    m_user = user;
    if (previous)
        previous->deleteLater();
    Q_EMIT userChanged();
}
