#ifndef ZENTRIN_TESTS_LINKRECORDER_H
#define ZENTRIN_TESTS_LINKRECORDER_H

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's handlers of link schemes: install it with
// QDesktopServices::setUrlHandler(scheme, &recorder, "open"). The support library
// has no moc, so a test lists this header among its own sources for its moc to see it.
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

#endif
