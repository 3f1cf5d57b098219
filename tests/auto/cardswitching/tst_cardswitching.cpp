#include <zentrin/pass.h>

#include <QAnimationDriver>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Zentrin;

namespace {

const char *const sampleNames[] = { "boarding", "event", "coupon", "storecard", "generic" };

std::unique_ptr<Pass> samplePass(const QString &name)
{
    return std::unique_ptr<Pass>(
        Pass::fromFile(QStringLiteral(ZENTRIN_SAMPLE_PASSES_DIR "/") + name + QLatin1String(".pkpass")));
}

QObject *asObject(Pass *pass)
{
    return pass;
}

// Runs the turn's animations on a clock of its own that the test moves on.
class SteppedClock : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return m_elapsed; }
    void step(int milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace

class tst_CardSwitching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyOrderedPair_data();
    void everyOrderedPair();
    void passDestroyedWhileShown_data();
    void passDestroyedWhileShown();

private:
    // Lets the card lay itself out and draws one frame of it, after what the card let go
    // of is deleted, as an application's event loop deletes it before the next frame.
    void drawFrame();
    // Moves the animations on by the time in frames of 20 ms, drawing each.
    void animateFor(int milliseconds);
    void showPass(Pass *pass);

    SteppedClock m_clock;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_view;
    QQuickItem *m_card = nullptr;
};

void tst_CardSwitching::initTestCase()
{
    m_clock.install();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
}

void tst_CardSwitching::init()
{
    // Whatever the card or Qt Quick complains about while passes change fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(320, 480);
    QQmlComponent component(m_engine.get());
    // Placed as a detail view places it: under a title in a column that scrolls.
    component.setData("import QtQuick\nimport ambrel.pkpass.view\n"
                      "Flickable {\n"
                      "    anchors.fill: parent\n"
                      "    contentHeight: column.height\n"
                      "    readonly property alias card: card\n"
                      "    Column { id: column; Text { text: \"Pass\" } PassCard { id: card } }\n"
                      "}\n",
                      QUrl(QStringLiteral("switching.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    m_view.reset(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY(m_view);
    m_view->setParentItem(m_window->contentItem());
    m_card = m_view->property("card").value<QQuickItem *>();
    QVERIFY(m_card);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_CardSwitching::cleanup()
{
    // The scene graph frees the textures of deleted pictures when it next draws the
    // window, so the empty window draws once before it goes.
    m_card = nullptr;
    m_view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window->grabWindow();
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_CardSwitching::drawFrame()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_window->grabWindow();
}

void tst_CardSwitching::animateFor(int milliseconds)
{
    for (int time = 0; time < milliseconds; time += 20) {
        m_clock.step(20);
        drawFrame();
    }
}

void tst_CardSwitching::showPass(Pass *pass)
{
    m_card->setProperty("pass", QVariant::fromValue(asObject(pass)));
    drawFrame();
}

void tst_CardSwitching::everyOrderedPair_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    for (const char *from : sampleNames) {
        for (const char *to : sampleNames)
            QTest::addRow("%s to %s", from, to) << QString::fromLatin1(from) << QString::fromLatin1(to);
    }
}

void tst_CardSwitching::everyOrderedPair()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    const std::unique_ptr<Pass> first = samplePass(from);
    const std::unique_ptr<Pass> second = samplePass(to);
    QVERIFY(first && second);

    m_card->setProperty("animated", false);
    // Front to front, directly and through no pass.
    showPass(first.get());
    showPass(second.get());
    showPass(nullptr);
    showPass(first.get());
    showPass(second.get());
    QCOMPARE(m_card->property("pass").value<QObject *>(), asObject(second.get()));

    // Back to back.
    showPass(first.get());
    m_card->setProperty("showBack", true);
    drawFrame();
    QVERIFY(m_card->property("backShown").toBool());
    showPass(second.get());
    showPass(nullptr);
    showPass(first.get());
    showPass(second.get());
    QVERIFY(m_card->property("backShown").toBool());

    // Changed in the middle of a turn, both ways.
    m_card->setProperty("animated", true);
    showPass(first.get());
    m_card->setProperty("showBack", false);
    animateFor(60);
    showPass(second.get());
    animateFor(60);
    showPass(nullptr);
    m_card->setProperty("showBack", true);
    animateFor(60);
    showPass(first.get());
    animateFor(400);
    QVERIFY(m_card->property("backShown").toBool());
    m_card->setProperty("showBack", false);
    animateFor(150);
    showPass(second.get());
    animateFor(400);
    QVERIFY(!m_card->property("backShown").toBool());
    QVERIFY(m_card->height() > 0);
}

void tst_CardSwitching::passDestroyedWhileShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("back");
    for (const char *name : sampleNames) {
        QTest::addRow("%s, front", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, back", name) << QString::fromLatin1(name) << true;
    }
}

void tst_CardSwitching::passDestroyedWhileShown()
{
    QFETCH(QString, name);
    QFETCH(bool, back);
    std::unique_ptr<Pass> pass = samplePass(name);
    QVERIFY(pass);
    m_card->setProperty("animated", false);
    m_card->setProperty("showBack", back);
    showPass(pass.get());
    pass.reset();
    drawFrame();
    // The card lets go of a pass that is gone and shows none.
    QCOMPARE(m_card->property("pass").value<QObject *>(), nullptr);
    const std::unique_ptr<Pass> next = samplePass(QStringLiteral("boarding"));
    showPass(next.get());
    QCOMPARE(m_card->property("pass").value<QObject *>(), asObject(next.get()));
}

QTEST_MAIN(tst_CardSwitching)
#include "tst_cardswitching.moc"
