// Shows WalletList.qml over a folder of passes and prints its rows in order.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qmlwallet FOLDER ROWS\n");
        return 2;
    }
    QQuickView view;
    view.setInitialProperties({ { QStringLiteral("folder"), QString::fromLocal8Bit(argv[1]) } });
    view.setSource(QUrl::fromLocalFile(QStringLiteral(WALLET_LIST_QML)));
    QQuickItem *list = view.rootObject();
    if (!list)
        return 1;
    view.show();
    // The collection lists the folder off the GUI thread; the rows come as it goes.
    const int rows = QString::fromLocal8Bit(argv[2]).toInt();
    const QDeadlineTimer deadline(10000);
    const auto itemAt = [list](int row) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        return item;
    };
    while (!deadline.hasExpired() && (list->property("count").toInt() < rows || !itemAt(rows - 1)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int row = 0; row < list->property("count").toInt(); ++row) {
        if (const QQuickItem *item = itemAt(row))
            std::printf("%s\n", qPrintable(item->property("line").toString()));
    }
    // The logos load on the engine's threads; the program ends once they are in.
    const auto loading = [list] {
        const QList<QQuickItem *> items = list->findChildren<QQuickItem *>();
        return std::any_of(items.cbegin(), items.cend(), [](const QQuickItem *item) {
            return item->inherits("QQuickImageBase") && item->property("status").toInt() == 2;
        });
    };
    while (!deadline.hasExpired() && loading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int shown = list->property("count").toInt();
    // The scene graph frees the textures of pictures that are gone when it next draws:
    // the list goes, the empty view draws once, then goes.
    view.setSource(QUrl());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view.grabWindow();
    return shown == rows ? 0 : 1;
}
