// Shows WalletList.qml over a folder of passes and prints its rows in order.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>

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
    return list->property("count").toInt() == rows ? 0 : 1;
}
