#ifndef ZENTRIN_VIEW_PASSIMAGES_H
#define ZENTRIN_VIEW_PASSIMAGES_H

#include <zentrin/pass.h>

#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

// Where a card finds the pictures of its pass.
class PassImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The picture's URL for a window of that device pixel ratio, rounded up to the next
    // whole ratio; empty when the pass has no such picture.
    Q_INVOKABLE QUrl source(Zentrin::Pass *pass, const QString &baseName, qreal devicePixelRatio) const;
    // The same picture small and blurred, to fill the card behind its front.
    Q_INVOKABLE QUrl blurredSource(Zentrin::Pass *pass, const QString &baseName, qreal devicePixelRatio) const;
};

#endif
