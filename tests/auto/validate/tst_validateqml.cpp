// PassValidation in a document: the findings of a file as a list model.

#include "packagebuilder.h"
#include "toolrun.h"

#include <QAbstractItemModel>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The value of a role by its name in one row.
QVariant roleValue(const QAbstractItemModel *model, int row, const QByteArray &name)
{
    // key() searches the role table by name. Without the -1 a misspelt name would give role 0,
    // which is Qt::DisplayRole, and the test could read the wrong data unnoticed.
    return model->data(model->index(row, 0), model->roleNames().key(name, -1));
}

} // namespace

// Each test makes an engine of its own and finds the module under the build's import path, so no
// state passes from one test to the next.
class tst_ValidateQml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findingsOfAFileThatDoesNotOpen();
    void anchorsJudgeTheChain();
    void viewerWindowShowsFindings();
};

void tst_ValidateQml::findingsOfAFileThatDoesNotOpen()
{
    QTemporaryDir dir;
    QJsonObject pass = PackageBuilder::passObject("generic");
    pass.insert(u"formatVersion"_s, 2);
    const QString file = writeFixtureFile(dir.filePath(u"broken.pkpass"_s), PackageBuilder::package(pass));
    QVERIFY(!file.isEmpty());

    // Declared before the component and the object it creates, so that it is destroyed after both.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine);
    // The URL only gives the inline document a name for error messages; no such file is read.
    component.setData("import ambrel.pkpass.validate\nPassValidation {}", QUrl(u"test.qml"_s));
    std::unique_ptr<QObject> validation(component.create());
    QVERIFY2(validation, qPrintable(component.errorString()));
    // The pointer is fetched once and used through all the changes of source below, so the element
    // has to refill this model and not replace it.
    const auto *model = validation->property("findings").value<QAbstractItemModel *>();
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 0);

    // The results are read on the next line without running the event loop, so setting the source
    // has to validate before it returns.
    validation->setProperty("source", QUrl::fromLocalFile(file));
    QVERIFY(validation->property("hasErrors").toBool());
    QVERIFY(validation->property("errorCount").toInt() >= 2);
    QCOMPARE(model->property("count").toInt(), model->rowCount());
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.append(roleValue(model, row, "severityName").toString() + u' ' + roleValue(model, row, "code").toString()
                    + u' ' + roleValue(model, row, "place").toString());
        QVERIFY(!roleValue(model, row, "message").toString().isEmpty());
    }
    // Worst first: the format version, then the missing icon and signature.
    QVERIFY2(rows.contains(u"error format-version formatVersion"_s), qPrintable(rows.join(u"; "_s)));
    QVERIFY(rows.contains(u"error icon-missing icon.png"_s));
    // Severity 0 is the worst, so sorting by rising severity puts an error in the first row.
    QCOMPARE(roleValue(model, 0, "severity").toInt(), 0);

    // A URL that is not a local file gives one finding, not an empty list that would look like a
    // faultless pass, and the rows of the previous file go.
    validation->setProperty("source", QUrl(u"https://example.com/ticket.pkpass"_s));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(roleValue(model, 0, "code").toString(), u"package-unreadable"_s);
    validation->setProperty("source", QUrl());
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!validation->property("hasErrors").toBool());
}

void tst_ValidateQml::anchorsJudgeTheChain()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    QQmlComponent component(&engine);
    component.setData("import ambrel.pkpass.validate\nPassValidation { source: \"file://" SIGNED_SAMPLES_DIR
                      "/event.pkpass\" }",
                      QUrl(u"test.qml"_s));
    std::unique_ptr<QObject> validation(component.create());
    QVERIFY2(validation, qPrintable(component.errorString()));
    const auto *model = validation->property("findings").value<QAbstractItemModel *>();
    // Reads the model anew at each call, so the same lambda serves before and after the anchors
    // change.
    const auto codes = [&] {
        QStringList codes;
        for (int row = 0; row < model->rowCount(); ++row)
            codes.append(roleValue(model, row, "code").toString());
        return codes;
    };
    QVERIFY(codes().contains(u"signature-chain-unchecked"_s));
    // Only the anchors change here; the source stays, so setting them has to run the validation
    // again by itself.
    validation->setProperty("anchors", QUrl::fromLocalFile(QStringLiteral(SIGNED_SAMPLES_DIR "/test-anchor.pem")));
    QVERIFY(!codes().contains(u"signature-chain-unchecked"_s));
    QVERIFY(!validation->property("hasErrors").toBool());
    // Warnings must remain, which shows that the chain finding went because the chain was judged
    // and not because the list was emptied.
    QVERIFY(validation->property("warningCount").toInt() > 0);
}

void tst_ValidateQml::viewerWindowShowsFindings()
{
    QTemporaryDir dir;
    QJsonObject pass = PackageBuilder::passObject("generic");
    pass.insert(u"formatVersion"_s, 2);
    const QString file = writeFixtureFile(dir.filePath(u"broken.pkpass"_s), PackageBuilder::package(pass));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(ZENTRIN_QML_BUILD_IMPORT_PATH));
    // Initial properties are applied while the root object is created, so they have to be set
    // before load().
    engine.setInitialProperties({ { u"source"_s, QUrl::fromLocalFile(file) } });
    engine.load(QUrl::fromLocalFile(QStringLiteral(VIEWER_DIR "/Findings.qml")));
    // A document that fails to load leaves no root object, and first() below needs one.
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    auto *list = window->findChild<QQuickItem *>(u"findings"_s);
    QVERIFY(list);
    QVERIFY(list->property("count").toInt() >= 2);
    // The window has to be on screen before its picture is taken, or the grab could come out
    // empty.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grabWindow();
    // With ZENTRIN_FINDINGS_PNG set, the picture is kept under that path for a person to look at;
    // the test's result does not depend on it.
    if (const QByteArray path = qgetenv("ZENTRIN_FINDINGS_PNG"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
    // Text in the error colour shows: the first finding is drawn.
    bool errorColour = false;
    for (int y = 0; y < image.height() && !errorColour; ++y) {
        for (int x = 0; x < image.width() && !errorColour; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Strong red with little green and blue: (200, 30, 30) counts, while white (255, 255,
            // 255) and black (0, 0, 0) do not. One such pixel ends both loops.
            errorColour = pixel.red() > 120 && pixel.green() < 80 && pixel.blue() < 80;
        }
    }
    QVERIFY(errorColour);
}

// The window test needs a QGuiApplication, which the guiless main does not create.
QTEST_MAIN(tst_ValidateQml)
#include "tst_validateqml.moc"
