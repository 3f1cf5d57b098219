/*
 * Checks that a change message composed from a template, a field value and perhaps a translation
 * never grows beyond maximumComposedTextLength. Each row holds a finished package and the exact
 * text expected, and the test reads the package back and asks its one field for the message.
 */
#include <zentrin/pass.h>
#include <zentrin/textbounds.h>

#include "packagebuilder.h"

#include <QJsonArray>
#include <QTest>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// The field has the key "k", by which the test finds it again. Without a catalog the change
// message is used as it stands.
QByteArray packageWithField(const QString &changeMessage, const QString &value, const QByteArray &catalog = {})
{
    const QJsonObject field { { u"key"_s, u"k"_s }, { u"value"_s, value }, { u"changeMessage"_s, changeMessage } };
    PackageBuilder builder;
    builder.addPassJson(PackageBuilder::passObject("generic", { { u"primaryFields"_s, QJsonArray { field } } }));
    if (!catalog.isEmpty())
        builder.addFile(u"en.lproj/pass.strings"_s, catalog);
    return builder.build();
}

} // namespace

class tst_TextBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changeMessage_data();
    void changeMessage();
};

void tst_TextBounds::changeMessage_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("expected");

    constexpr qsizetype bound = maximumComposedTextLength;
    QTest::addRow("short message composed as before")
        << packageWithField(u"Gate %@ now, %@"_s, u"B22"_s) << u"Gate B22 now, B22"_s;
    // The placeholder gives way to three letters, so the text is bound - 3 + 3 = bound long and
    // nothing may be cut.
    const QString exact = QString(bound - 3, u'm') + u"%@"_s;
    QTest::addRow("composed text exactly at the bound")
        << packageWithField(exact, u"abc"_s) << QString(bound - 3, u'm') + u"abc"_s;

    // A kilobyte of placeholders and a 64 KiB value: 64 MiB composed in full.
    const QString value(64 * 1024, u'v');
    const QByteArray amplifier = packageWithField(u"%@"_s.repeated(1024), value);
    // The repeated text compresses so well that a package of under 4 KiB asks for those 64 MiB.
    QVERIFY(amplifier.size() < 4096);
    QTest::addRow("many placeholders and a long value") << amplifier << QString(bound, u'v');
    // "Now: " takes five characters and the value fills the rest. The expected text has no " and
    // ", so it holds only while the bound is at most 64 KiB + 5.
    QTest::addRow("long value in text around the placeholders")
        << packageWithField(u"Now: %@ and %@"_s, value) << u"Now: "_s + value.left(bound - 5);
    QTest::addRow("long message without a placeholder")
        << packageWithField(QString(bound + 100, u'x'), u"v"_s) << QString(bound, u'x');
    // The bound falls between the halves of U+1F600.
    const QString smiley = u"\U0001F600"_s;
    // One code unit is left and the character needs two, so it is dropped whole and the result is
    // one short of the bound.
    QTest::addRow("cut before a surrogate pair, not inside it")
        << packageWithField(QString(bound - 1, u'a') + u"%@"_s, smiley) << QString(bound - 1, u'a');
    // The message is the catalog key here, and the placeholders appear only after translation. Two
    // values and a space are expected to be enough to reach the bound.
    QTest::addRow("placeholders in the catalog's translation")
        << packageWithField(u"changed"_s, value, "\"changed\" = \"" + QByteArray("%@ ").repeated(100) + "\";")
        << QString(value + u' ' + value).left(bound);
}

void tst_TextBounds::changeMessage()
{
    QFETCH(QByteArray, package);
    QFETCH(QString, expected);

    std::unique_ptr<Pass> pass(Pass::fromData(package));
    QVERIFY(pass);
    const Field field = pass->field(u"k"_s);
    const QString message = field.changeMessage();
    QVERIFY(message.size() <= maximumComposedTextLength);
    // Comparing the sizes first reports a cut at the wrong place as two numbers rather than as two
    // very long texts.
    QCOMPARE(message.size(), expected.size());
    QCOMPARE(message, expected);
    // The value itself is not cut.
    QVERIFY(field.valueDisplayString().size() <= 64 * 1024);
}

QTEST_GUILESS_MAIN(tst_TextBounds)
#include "tst_textbounds.moc"
