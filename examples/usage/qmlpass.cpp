// Hands a loaded pass to a QML document and prints the texts the document shows.
#include "samplefile.h"

#include <zentrin/pass.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextStream>

#include <memory>

namespace {

void printTexts(QTextStream &out, const QQuickItem *item)
{
    const QVariant text = item->property("text");
    if (item->isVisible() && text.isValid())
        out << text.toString() << '\n';
    for (const QQuickItem *child : item->childItems())
        printTexts(out, child);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString fileName = fileArgument(argc, argv, "boarding.pkpass");

    //! [qml]
    // QML reads the pass but does not own it: it has to outlive the document.
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(fileName));
    if (!pass)
        return 1;
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(PASS_SUMMARY_QML)));
    // Ask a component that did not compile for nothing more: Qt 6.4 can crash then.
    if (!component.isReady()) {
        qWarning("%s", qPrintable(component.errorString()));
        return 1;
    }
    const std::unique_ptr<QObject> summary(
        component.createWithInitialProperties({ { QStringLiteral("pass"), QVariant::fromValue(pass.get()) } }));
    //! [qml]
    if (!summary)
        return 1;
    QTextStream out(stdout);
    printTexts(out, qobject_cast<QQuickItem *>(summary.get()));
    return 0;
}
