#ifndef ZENTRIN_TESTS_ITEMTREE_H
#define ZENTRIN_TESTS_ITEMTREE_H

#include <QList>
#include <QQuickItem>
#include <QString>

// The item of that object name in the visual tree below root, depth first; null when none.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root || root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

#endif
